// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexibox {

// The columns a pair is taken from, counted from 1.
struct PairColumns {
  std::size_t word = 1;
  std::size_t definition = 2;

  bool operator==(const PairColumns&) const = default;
};

// The separator (UTF-8 of one character) that `name` means: tab, comma,
// semicolon, pipe, colon or space in any case, as flashcard programs write
// them in their "#separator:" header, or the one character itself. Nothing
// for a name of none, and for a double quote or a line end, which cannot
// part fields.
std::optional<std::string> separatorNamed(std::string_view name);

// The names separatorNamed() knows, in lower case.
std::vector<std::string_view> separatorNames();

// The columns "W,D" names: two different whole numbers from 1; nothing for
// anything else.
std::optional<PairColumns> pairColumnsNamed(std::string_view text);

// The separator of the records that `sample` begins with: the first of TAB,
// ";", "," and "|" that every record there holds as often as the others,
// and at least once, outside double quotes. Blank lines are passed over; a
// last record without its line end counts only when `complete` (the sample
// is the whole text). Nothing when none does.
std::optional<std::string> detectSeparator(std::string_view sample, bool complete);

}  // namespace lexibox
