// SPDX-License-Identifier: MIT
#include "convert/encoding_readings.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "convert/unicode_text.h"

namespace lexibox {
namespace {

struct Candidate {
  std::string_view shown;   // the encoding's name as a learner knows it
  std::string_view option;  // iconv's name, as --encoding takes it
};

// The encodings a spreadsheet or an editor saves Western European text in
// when it does not save UTF-8.
constexpr std::array<Candidate, 3> CANDIDATES{{
    {"windows-1252", "windows-1252"},
    {"ISO-8859-15", "ISO-8859-15"},
    {"Mac Roman", "MACINTOSH"},
}};

// Bytes that part words in the text of a list: blanks, separators, quotes
// and line ends.
constexpr std::string_view WORD_ENDS = " \t,;|\"\r\n";
constexpr std::size_t MOST_WORD_BYTES = 64;

const iconv_t NO_CONVERTER =
    reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): the documented value

// `bytes` as UTF-8 when every byte of them is a character of `encoding`.
std::optional<std::string> decoded(std::string_view bytes, std::string_view encoding) {
  const iconv_t converter = ::iconv_open("UTF-8", std::string(encoding).c_str());
  if (converter == NO_CONVERTER) return std::nullopt;
  std::string in(bytes);
  std::string out(bytes.size() * 4, '\0');
  char* inAt = in.data();
  std::size_t inLeft = in.size();
  char* outAt = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = ::iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
  ::iconv_close(converter);
  if (done == static_cast<std::size_t>(-1) || inLeft > 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// Whether UTF-8 `text` holds no control code but TAB and line ends (C1
// codes are what ISO-8859-15 makes of windows-1252's letters and quotes).
bool readsAsText(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return false;
    if (byte == 0x7F) return false;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      return false;
    }
  }
  return true;
}

std::string wordAround(std::string_view before, std::string_view ahead) {
  const std::size_t start = before.find_last_of(WORD_ENDS);
  std::string word(before.substr(start == std::string_view::npos ? 0 : start + 1));
  word += ahead.substr(0, std::min(ahead.find_first_of(WORD_ENDS), MOST_WORD_BYTES));
  return word;
}

struct Reading {
  std::string word;
  std::vector<const Candidate*> encodings;
};

}  // namespace

// Whether `text` holds a character of UTF-8 beyond ASCII: text that is
// UTF-8 where it is whole, so that its bad byte is one damaged or cut
// character, not another encoding.
bool holdsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto character = decodeUtf8(text, i);
    if (character && character->length > 1) return true;
    i += character ? character->length : 1;
  }
  return false;
}

std::string likelyReadings(std::string_view before, std::string_view ahead) {
  const std::string word = wordAround(before, ahead);
  if (holdsUtf8(word)) return {};
  std::vector<Reading> readings;
  for (const Candidate& candidate : CANDIDATES) {
    const std::optional<std::string> text = decoded(ahead, candidate.option);
    const std::optional<std::string> read = decoded(word, candidate.option);
    if (!text || !read || !readsAsText(*text)) continue;
    auto same = std::find_if(readings.begin(), readings.end(),
                             [&](const Reading& reading) { return reading.word == *read; });
    if (same == readings.end()) same = readings.insert(readings.end(), Reading{*read, {}});
    same->encodings.push_back(&candidate);
  }
  std::string text;
  for (const Reading& reading : readings) {
    if (!text.empty()) text += ", ";
    text += "'" + reading.word + "' as ";
    for (std::size_t i = 0; i < reading.encodings.size(); ++i) {
      if (i > 0) text += " or ";
      text += std::string(reading.encodings[i]->shown) + " (--encoding " +
              std::string(reading.encodings[i]->option) + ")";
    }
  }
  return text;
}

}  // namespace lexibox
