// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lexibox {

// How many errors of one import are shown; the rest are only counted.
inline constexpr std::size_t MAX_SHOWN_ERRORS = 20;

// "1 error", "3 errors": a count and what it counts, as the messages say it.
std::string counted(std::size_t count, std::string_view what);

// A place in an import's text: the input's name, a line and a column, both
// counted from 1; column 0 names the whole line, line 0 the whole input.
struct TextPlace {
  std::string_view source;  // the input's name as the user gave it
  std::size_t line = 0;
  std::size_t column = 0;
};

// The errors of one import, and the changes it made on the way (a character
// stored as another, one dropped), each change summarised once with its
// count and its first place; as ready lines "SOURCE:LINE:COLUMN: what".
class ImportDiagnostics {
 public:
  // Records an error; only the first MAX_SHOWN_ERRORS keep their text.
  void error(const TextPlace& place, std::string_view what);
  // Records one more change of the kind `key`; the first keeps `what` and
  // its place.
  void change(const TextPlace& place, std::string_view key, std::string_view what);

  std::size_t errorCount() const { return errorCount_; }
  const std::vector<std::string>& shownErrors() const { return shownErrors_; }
  // Each kind of change once, with how often it was made, in the order of
  // their first places.
  std::vector<std::string> changes() const;
  // The errors shown and the changes, in the order of their places.
  std::vector<std::string> messages() const;

 private:
  struct Placed {
    std::size_t line;
    std::size_t column;
    std::size_t order;  // among the messages, to keep equal places in order
    std::string text;
  };
  struct Change {
    Placed first;
    std::size_t count = 0;
  };

  std::string changeText(const Change& change) const;

  std::size_t errorCount_ = 0;
  std::size_t order_ = 0;
  std::vector<std::string> shownErrors_;
  std::vector<Placed> placedErrors_;
  std::map<std::string, Change, std::less<>> changes_;
};

// `place` as "SOURCE:LINE:COLUMN: " (or shorter, see TextPlace) and `what`.
std::string placedMessage(const TextPlace& place, std::string_view what);

}  // namespace lexibox
