// SPDX-License-Identifier: MIT
#include "convert/text_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

#include "convert/unicode_text.h"
#include "text/ascii_case.h"

namespace lexibox {
namespace {

// Works out how a text list is laid out: which character parts its fields and which columns hold a
// pair. Separators and columns given by name are parsed strictly, and whatever does not fit gives
// nothing. Without a name, detectSeparator() tries each candidate in turn on the counts that
// countsPerRecord() takes from a sample.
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

// The separators spreadsheets and flashcard programs write between fields.
constexpr std::array<std::string_view, 4> CANDIDATES{"\t", ";", ",", "|"};

std::optional<std::size_t> wholeNumber(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text, so "", "3x", "-1", "0" and a value too large all give
  // nothing.
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

// Reads the records of a sample as the record splitter reads them, counting
// fields only.
class SampleReader {
 public:
  SampleReader(std::string_view sample, bool complete, const LayoutQuery& query)
      : text_(sample), complete_(complete), query_(query) {
    for (const char end : {'\n', '\r'}) stops_[static_cast<unsigned char>(end)] = true;
    for (const std::string_view separator : {query.separator, query.recordSeparator}) {
      if (!separator.empty()) stops_[static_cast<unsigned char>(separator.front())] = true;
    }
  }

  // Adds the next record that is not empty to `split`; false at the
  // sample's end, or where its last record may go on past it.
  bool next(SampleSplit& split) {
    while (at_ < text_.size()) {
      const std::size_t line = line_;
      std::size_t fields = 0;
      std::size_t lastFilled = 0;
      bool ended = false;
      while (!ended) {
        bool filled = false;
        if (!field(filled)) return false;
        ++fields;
        if (filled) lastFilled = fields;
        ended = !skip(query_.separator);
        if (ended && !skip(query_.recordSeparator)) ended = lineEnd();
      }
      if (lastFilled == 0) continue;
      split.lines.push_back(line);
      split.fields.push_back(std::max(std::min(fields, query_.needed), lastFilled));
      return true;
    }
    return false;
  }

 private:
  bool startsWith(std::string_view what) const {
    return !what.empty() && text_.substr(at_).starts_with(what);
  }
  bool skip(std::string_view what) {
    if (!startsWith(what)) return false;
    at_ += what.size();
    return true;
  }
  bool atLineEnd() const {
    return at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r');
  }
  // Uses up a line end; false when the text ends instead, which ends the
  // record only when the sample is complete.
  bool lineEnd() {
    if (at_ == text_.size()) return true;
    at_ += text_.substr(at_).starts_with("\r\n") ? 2u : 1u;
    ++line_;
    return true;
  }
  bool blankSeparator() const { return query_.separator == " "; }

  // Passes over one field; `filled`: it is quoted or holds more than blanks.
  bool field(bool& filled) {
    std::size_t blanks = 0;
    if (!blankSeparator()) {
      while (at_ + blanks < text_.size() && text_[at_ + blanks] == ' ') ++blanks;
    }
    if (at_ + blanks < text_.size() && text_[at_ + blanks] == '"') {
      at_ += blanks + 1;
      filled = true;
      return quoted();
    }
    const std::size_t start = at_;
    while (true) {
      while (at_ < text_.size() && !stops_[static_cast<unsigned char>(text_[at_])]) ++at_;
      if (at_ == text_.size() || atLineEnd() || startsWith(query_.separator) ||
          startsWith(query_.recordSeparator)) {
        break;
      }
      ++at_;  // the first byte of a separator that does not follow
    }
    filled =
        filled || text_.substr(start, at_ - start).find_first_not_of(' ') != std::string_view::npos;
    return at_ < text_.size() || complete_;
  }

  // A quoted field, its opening quote used up: to its closing quote, a
  // doubled quote standing for one, and the blanks after it.
  bool quoted() {
    while (true) {
      const std::size_t quote = text_.find_first_of("\"\r\n", at_);
      if (quote == std::string_view::npos) return false;
      at_ = quote;
      if (text_[at_] != '"') {
        lineEnd();
        continue;
      }
      if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
        at_ += 2;
        continue;
      }
      if (at_ + 1 == text_.size() && !complete_) return false;
      ++at_;
      break;
    }
    if (!blankSeparator()) {
      while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    // What else follows the closing quote is the splitter's error; the
    // rest of the line is passed over here as it is there.
    while (at_ < text_.size() && !atLineEnd() && !startsWith(query_.separator) &&
           !startsWith(query_.recordSeparator)) {
      ++at_;
    }
    return at_ < text_.size() || complete_;
  }

  std::string_view text_;
  bool complete_;
  const LayoutQuery& query_;
  std::array<bool, 256> stops_{};  // bytes where a field may end
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

std::optional<std::string> separatorNamed(std::string_view name) {
  const std::string lower = lowered(name);
  for (const NamedSeparator& named : NAMED) {
    if (lower == named.name) return std::string(named.separator);
  }
  if (name.empty() || name.find_first_of("\"\r\n") != std::string_view::npos) return std::nullopt;
  for (std::size_t at = 0; at < name.size();) {
    const auto character = decodeUtf8(name, at);
    if (!character) return std::nullopt;
    at += character->length;
  }
  return std::string(name);
}

std::optional<std::string> headerSeparatorNamed(std::string_view name) {
  std::optional<std::string> separator = separatorNamed(name);
  if (!separator) return std::nullopt;
  const auto character = decodeUtf8(*separator, 0);
  if (!character || character->length != separator->size()) return std::nullopt;
  return separator;
}

std::vector<std::string_view> separatorNames() {
  std::vector<std::string_view> names;
  names.reserve(NAMED.size());
  for (const NamedSeparator& named : NAMED) names.push_back(named.name);
  return names;
}

std::string separatorArgument(std::string_view separator) {
  for (const NamedSeparator& named : NAMED) {
    if (separator == named.separator) return std::string(named.name);
  }
  return "'" + std::string(separator) + "'";
}

std::string shownSeparator(std::string_view separator) {
  return separator == "\t" ? "tab" : "'" + std::string(separator) + "'";
}

std::optional<PairColumns> pairColumnsNamed(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto word = wholeNumber(text.substr(0, comma));
  // Only the first comma parts the text, so "1,2,3" fails here on "2,3".
  const auto definition = wholeNumber(text.substr(comma + 1));
  if (!word || !definition || *word == *definition) return std::nullopt;
  return PairColumns{*word, *definition};
}

SampleSplit splitSample(std::string_view sample, bool complete, const LayoutQuery& query,
                        std::size_t mostRecords) {
  SampleSplit split;
  SampleReader reader(sample, complete, query);
  while (split.fields.size() < mostRecords && reader.next(split)) {
  }
  return split;
}

std::size_t mostCommonFieldCount(const SampleSplit& split) {
  std::map<std::size_t, std::size_t> records;
  for (const std::size_t count : split.fields) {
    if (count >= 2) ++records[count];
  }
  std::size_t most = 0;
  std::size_t fields = 0;
  for (const auto& [count, times] : records) {
    if (times > most) {
      most = times;
      fields = count;
    }
  }
  return fields;
}

std::size_t commonFieldCount(const SampleSplit& split) {
  if (split.fields.empty() || split.fields.front() < 2) return 0;
  const bool same = std::all_of(split.fields.begin(), split.fields.end(),
                                [&](std::size_t count) { return count == split.fields.front(); });
  return same ? split.fields.front() : 0;
}

std::vector<std::string_view> candidateSeparators() {
  return {CANDIDATES.begin(), CANDIDATES.end()};
}

SeparatorGuess guessSeparator(std::string_view sample, bool complete, const LayoutQuery& query,
                              std::size_t mostRecords) {
  std::vector<SampleSplit> splits;
  // The lines of records that no candidate splits: each one's own error
  // (a word without its definition) tells more than a failed guess.
  std::map<std::size_t, std::size_t> unsplit;
  std::vector<std::string_view> candidates;
  for (const std::string_view candidate : CANDIDATES) {
    if (candidate == query.recordSeparator || (query.html && candidate == ";")) continue;
    candidates.push_back(candidate);
  }
  for (const std::string_view candidate : candidates) {
    LayoutQuery tried = query;
    tried.separator = candidate;
    splits.push_back(splitSample(sample, complete, tried, mostRecords));
    for (std::size_t i = 0; i < splits.back().fields.size(); ++i) {
      if (splits.back().fields[i] < 2) ++unsplit[splits.back().lines[i]];
    }
  }
  SeparatorGuess guess;
  std::size_t mostAlike = 0;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    const SampleSplit& split = splits[c];
    guess.records = std::max(guess.records, split.fields.size());
    std::map<std::size_t, std::size_t> alike;  // records of each field count from 2
    std::size_t voting = 0;
    for (std::size_t i = 0; i < split.fields.size(); ++i) {
      const auto found = unsplit.find(split.lines[i]);
      if (found != unsplit.end() && found->second == candidates.size()) continue;
      ++voting;
      if (split.fields[i] >= 2) ++alike[split.fields[i]];
    }
    if (voting == 0) continue;
    if (alike.size() == 1 && alike.begin()->second == voting) {
      guess.fitting.emplace_back(candidates[c]);
    }
    for (const auto& [fields, records] : alike) {
      if (records > mostAlike) {
        mostAlike = records;
        guess.likeliest = std::string(candidates[c]);
      }
    }
  }
  if (!guess.fitting.empty()) guess.likeliest.reset();
  return guess;
}

}  // namespace lexibox
