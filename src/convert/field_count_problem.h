// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "convert/record_splitter.h"
#include "convert/text_layout.h"

namespace lexibox {

// The first records of a text, as the import looked at them.
struct TextSample {
  std::string_view text;
  bool complete = false;  // the sample is the whole text
  std::size_t mostRecords = 0;
};

// What is known about a text's layout when a record does not fit it.
struct FieldCountContext {
  PairColumns columns;                         // where the word and the definition stand
  LayoutQuery query;                           // the separators used and the fields a pair needs
  std::size_t layoutFields = 0;                // fields every sampled record holds, 0: not alike
  std::optional<std::string> likelySeparator;  // the one the records show, if not the one used
  bool foreign = true;                         // text from another program
  bool separatorGuessed = false;               // no header or option named the separator
  TextSample sample;
};

// Where a record's field count goes wrong, and what to do about it.
struct FieldCountProblem {
  LineColumn place;  // column 0: the whole line
  std::string what;
};

// What is wrong with a record that holds too few or too many fields. A
// hint names an option only when that option, applied to this record (and
// to the sample, for a separator), gives every field whole: the separator
// the records show, the record separator of cards on one line, the columns
// of a layout every record shares. Otherwise it says what is wrong where:
// the word without a definition, a '#' line among the pairs, a separator
// too many inside a field that wants quotes.
FieldCountProblem fieldCountProblem(const Record& record, const FieldCountContext& context);

// Why no separator is taken when several split the sample's records alike:
// each with its field count and its option, and any pair of them of which
// one parts cards on a line and the other their fields.
std::string untoldSeparatorMessage(const TextSample& sample, const SeparatorGuess& guess,
                                   const LayoutQuery& query);

}  // namespace lexibox
