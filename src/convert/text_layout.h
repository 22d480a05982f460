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

// The separator (UTF-8) that `name` means: tab, comma, semicolon, pipe,
// colon or space in any case, as flashcard programs write them in their
// "#separator:" header, or the text itself, which may be several characters
// (" - "). Nothing for an empty name, and for one holding a double quote or
// a line end, which cannot part fields.
std::optional<std::string> separatorNamed(std::string_view name);

// The separator a "#separator:" header names: as separatorNamed(), but
// one character only, as flashcard programs read it.
std::optional<std::string> headerSeparatorNamed(std::string_view name);

// The names separatorNamed() knows, in lower case.
std::vector<std::string_view> separatorNames();

// How an option names `separator` on the command line: its name where it
// has one ("semicolon"), else the text in single quotes.
std::string separatorArgument(std::string_view separator);

// How a message shows `separator`: "tab", or the text in single quotes.
std::string shownSeparator(std::string_view separator);

// The columns "W,D" names: two different whole numbers from 1; nothing for
// anything else.
std::optional<PairColumns> pairColumnsNamed(std::string_view text);

// How records split at one separator: the line each record began on and its
// number of fields, empty fields at its end not counted beyond `needed`
// (a spreadsheet pads its rows with separators). Rows of blanks and
// separators only are passed over, as the import passes them over. Fields
// are read as the import reads them: a double quote that opens a field
// makes the separator and line ends in it text.
struct SampleSplit {
  std::vector<std::size_t> lines;
  std::vector<std::size_t> fields;
};

// What a text's records look like: the separator parting fields, the one
// parting records on a line (empty: none but the line end), and the fields
// a pair needs.
struct LayoutQuery {
  std::string_view separator = {};
  std::string_view recordSeparator = {};
  std::size_t needed = 2;
  bool html = false;  // the fields are HTML, whose character references end in ';'
};

// The split of at most `mostRecords` records at the start of `sample`; a
// last record without its line end counts only when `complete` (the sample
// is the whole text).
SampleSplit splitSample(std::string_view sample, bool complete, const LayoutQuery& query,
                        std::size_t mostRecords);

// The number of fields every record of `split` holds, when they all hold the
// same number and at least two; 0 otherwise.
std::size_t commonFieldCount(const SampleSplit& split);

// The number of fields, two or more, that the most records of `split` hold
// (the fewest of those that tie); 0 when none holds two.
std::size_t mostCommonFieldCount(const SampleSplit& split);

// The separators tried when none is given, in the order messages name them.
std::vector<std::string_view> candidateSeparators();

// What the first records of a text show about their separator.
struct SeparatorGuess {
  // Each candidate that splits every record alike into two fields or more,
  // records no candidate splits (a word without its definition) left aside.
  std::vector<std::string> fitting;
  // When none fits: the candidate that splits the most records alike into
  // two fields or more, if any does.
  std::optional<std::string> likeliest;
  std::size_t records = 0;  // the records looked at
};

// Guesses the separator of the records at the start of `sample` (see
// splitSample); `query.separator` is not read. HTML is never guessed to be
// parted by ';', which ends every character reference in it.
SeparatorGuess guessSeparator(std::string_view sample, bool complete, const LayoutQuery& query,
                              std::size_t mostRecords);

}  // namespace lexibox
