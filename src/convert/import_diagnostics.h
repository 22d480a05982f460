// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexibox {

// How many errors of one import are shown; the rest are only counted.
inline constexpr std::size_t MAX_SHOWN_ERRORS = 20;

// A place in an import's text: the input's name, a line and a column, both
// counted from 1; column 0 names the whole line, line 0 the whole input.
struct TextPlace {
  std::string_view source;  // the input's name as the user gave it
  std::size_t line = 0;
  std::size_t column = 0;
};

// The errors and substitutions of one import, each as a ready line
// "SOURCE:LINE:COLUMN: what".
class ImportDiagnostics {
 public:
  // Records an error; only the first MAX_SHOWN_ERRORS keep their text.
  void error(const TextPlace& place, std::string_view what);
  // Records a character that was stored as something else.
  void substitution(const TextPlace& place, std::string_view what);

  std::size_t errorCount() const { return errorCount_; }
  const std::vector<std::string>& shownErrors() const { return shownErrors_; }
  const std::vector<std::string>& substitutions() const { return substitutions_; }

 private:
  std::size_t errorCount_ = 0;
  std::vector<std::string> shownErrors_;
  std::vector<std::string> substitutions_;
};

// `place` as "SOURCE:LINE:COLUMN: " (or shorter, see TextPlace) and `what`.
std::string placedMessage(const TextPlace& place, std::string_view what);

}  // namespace lexibox
