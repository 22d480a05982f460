// SPDX-License-Identifier: MIT
// What the import fuzz targets check of an import: either errors, each of
// them shown up to the limit, or a list within the limits whose list file
// reads back exactly as imported, and whose export imports again to the same
// list. A broken rule aborts, which libFuzzer reports as a crash with its input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "convert/imported_list.h"
#include "convert/list_text_reader.h"
#include "convert/list_text_writer.h"
#include "lists/list_writer.h"
#include "lists/vocab_list.h"
#include "support/parse_list.h"

namespace lexibox::fuzz {

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "import rule broken: %s\n", what);
  std::abort();
}

// The options an input's first byte chooses.
inline ImportOptions optionsFrom(std::uint8_t choice) {
  ImportOptions options;
  if (choice % 4 == 1) options.separator = "\t";
  if (choice % 4 == 2) options.separator = ",";
  if (choice % 4 == 3) options.separator = ";";
  options.header = (choice & 0x04) != 0;
  if ((choice & 0x08) != 0) options.columns = PairColumns{2, 1};
  options.substitute = (choice & 0x10) != 0;
  options.glyphs = (choice & 0x40) != 0;
  if ((choice & 0x20) != 0) options.comment = "Fuzz \xC5\x93uvre \xC3\xA9t\xC3\xA9";
  return options;
}

inline void checkErrors(const ImportResult& result) {
  const std::size_t shown = result.diagnostics.shownErrors().size();
  if (shown == 0 || shown > MAX_SHOWN_ERRORS) fail("errors not shown as they should be");
  if (result.diagnostics.errorCount() < shown) fail("fewer errors counted than shown");
}

inline void checkLimits(const ListContents& list) {
  if (list.pairs.empty() || list.pairs.size() > static_cast<std::size_t>(MAX_WORDS)) {
    fail("pair count out of range");
  }
  if (list.comment.size() > MAX_TEXT_BYTES) fail("comment over the limit");
  for (const auto& [word, definition] : list.pairs) {
    if (word.size() > MAX_TEXT_BYTES || definition.size() > MAX_TEXT_BYTES) {
      fail("text over the limit");
    }
  }
}

inline void checkRoundTrips(const ListContents& list) {
  const ListContents reread = parseList(listFileBytes(*asVocabList(list)), MAX_WORDS);
  if (reread.comment != list.comment || reread.pairs != list.pairs) {
    fail("the list file does not read back as imported");
  }
  const ImportResult again = importListText(listAsText(list), "export", {});
  if (!again.succeeded()) fail("the export of an imported list does not import");
  if (!again.diagnostics.changes().empty()) fail("the export needed substitutes");
  if (again.list.comment != list.comment || again.list.pairs != list.pairs) {
    fail("the export imports as another list");
  }
}

// Imports `text` with `options` and checks what comes out.
inline void checkImport(std::string_view text, const ImportOptions& options) {
  const ImportResult result = importListText(text, "fuzz", options);
  if (!result.succeeded()) {
    checkErrors(result);
    return;
  }
  checkLimits(result.list);
  checkRoundTrips(result.list);
}

}  // namespace lexibox::fuzz
