// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/import_diagnostics.h"
#include "convert/text_layout.h"
#include "lists/list_reader.h"

namespace lexibox {

// What the user chose for an import.
struct ImportOptions {
  std::optional<std::string> separator;        // UTF-8 of what parts fields
  std::optional<std::string> recordSeparator;  // UTF-8 of what parts cards on one line
  std::optional<PairColumns> columns;          // where the word and the definition stand
  bool header = false;                         // the first row names the columns
  bool noHeader = false;                       // the first row is a pair, whatever it says
  bool dryRun = false;                         // show the pairs, save nothing
  bool html = false;                           // fields are HTML, as "#html:true" says
  bool split = false;                   // more than MAX_WORDS pairs are kept, for several lists
  bool substitute = false;              // store substitutes for what cannot be stored
  bool glyphs = false;                  // read as lexibox's own text, header or not
  std::optional<std::string> encoding;  // iconv's name of the input's encoding
  std::optional<std::string> comment;   // UTF-8; the comment when the input has none
};

// How an import read its text's layout: what it took, and which of it no
// header or option gave.
struct ImportLayout {
  std::string separator;          // what parted the fields
  bool separatorGuessed = false;  // told by the first records
  bool headerRowSkipped = false;  // the first row was taken as column names...
  bool headerRowGuessed = false;  // ...because it looked like them
  bool html = false;              // the fields were read as HTML

  // Whether the learner was not told all of it by a header or an option.
  bool guessed() const { return separatorGuessed || headerRowGuessed; }
};

// Pairs past what a list holds, read without --split.
struct OverLimit {
  std::size_t pairs = 0;      // the pairs the text holds, 0: not over
  std::size_t firstLine = 0;  // the line of the first pair past the limit
};

// A list read from text, and what was found on the way; the list counts only
// when there was no error (OverLimit is one: the caller, which knows the
// list's name, reports it).
struct ImportResult {
  ListContents list;
  ImportDiagnostics diagnostics;
  ImportLayout layout;
  OverLimit overLimit;

  bool succeeded() const { return diagnostics.errorCount() == 0 && overLimit.pairs == 0; }
};

// The name under which errors about the --comment text are placed.
inline constexpr std::string_view COMMENT_OPTION_SOURCE = "--comment";

// Reads a list from UTF-8 text in memory, as buildList() reads it from a
// source: lines before the first pair line may be blank, "#name:value"
// headers of the names a flashcard program's text files have (the
// separator, HTML, the columns that hold no word or definition) and one
// comment line ("#" alone, "# " and the comment, or a "#name:value" of any
// other name), which ends them; every further line that is not blank is a
// pair line. Text is normalised to NFC and turned
// into code page 437. `source` names the input in messages.
ImportResult importListText(std::string_view input, std::string_view source,
                            const ImportOptions& options);

}  // namespace lexibox
