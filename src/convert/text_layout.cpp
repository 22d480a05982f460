// SPDX-License-Identifier: MIT
#include "convert/text_layout.h"

#include <array>
#include <charconv>
#include <vector>

#include "convert/unicode_text.h"
#include "text/ascii_case.h"

namespace lexibox {
namespace {

struct NamedSeparator {
  std::string_view name;
  std::string_view separator;
};

constexpr std::array<NamedSeparator, 6> NAMED{{
    {"tab", "\t"},
    {"comma", ","},
    {"semicolon", ";"},
    {"pipe", "|"},
    {"colon", ":"},
    {"space", " "},
}};

// Tried in this order: a TAB rarely stands in a text, a comma often does.
constexpr std::array<char, 4> DETECTED{'\t', ';', ',', '|'};
// Enough lines to tell, few enough that a long list is not read twice.
constexpr std::size_t MOST_SAMPLE_RECORDS = 20;

std::optional<std::size_t> wholeNumber(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

// How often `separator` stands outside quotes in each record of `sample`.
// A record ends at LF, CR LF or a CR alone, as a line does.
std::vector<std::size_t> countsPerRecord(std::string_view sample, char separator, bool complete) {
  std::vector<std::size_t> counts;
  std::size_t count = 0;
  bool inQuotes = false;
  bool blank = true;
  bool afterCarriageReturn = false;
  for (const char c : sample) {
    if (c == '"') inQuotes = !inQuotes;
    if (inQuotes) continue;
    const bool pairedFeed = c == '\n' && afterCarriageReturn;
    afterCarriageReturn = c == '\r';
    if (pairedFeed) continue;
    if (c == '\n' || c == '\r') {
      if (!blank) counts.push_back(count);
      if (counts.size() == MOST_SAMPLE_RECORDS) return counts;
      count = 0;
      blank = true;
      continue;
    }
    if (c == separator) ++count;
    if (c != ' ') blank = false;
  }
  if (complete && !blank) counts.push_back(count);
  return counts;
}

}  // namespace

std::optional<std::string> separatorNamed(std::string_view name) {
  const std::string lower = lowered(name);
  for (const NamedSeparator& named : NAMED) {
    if (lower == named.name) return std::string(named.separator);
  }
  const auto character = name.empty() ? std::nullopt : decodeUtf8(name, 0);
  if (!character || character->length != name.size()) return std::nullopt;
  if (name == "\"" || name == "\n" || name == "\r") return std::nullopt;
  return std::string(name);
}

std::vector<std::string_view> separatorNames() {
  std::vector<std::string_view> names;
  names.reserve(NAMED.size());
  for (const NamedSeparator& named : NAMED) names.push_back(named.name);
  return names;
}

std::optional<PairColumns> pairColumnsNamed(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto word = wholeNumber(text.substr(0, comma));
  const auto definition = wholeNumber(text.substr(comma + 1));
  if (!word || !definition || *word == *definition) return std::nullopt;
  return PairColumns{*word, *definition};
}

std::optional<std::string> detectSeparator(std::string_view sample, bool complete) {
  for (const char candidate : DETECTED) {
    const std::vector<std::size_t> counts = countsPerRecord(sample, candidate, complete);
    if (counts.empty() || counts.front() == 0) continue;
    bool same = true;
    for (const std::size_t count : counts) same = same && count == counts.front();
    if (same) return std::string(1, candidate);
  }
  return std::nullopt;
}

}  // namespace lexibox
