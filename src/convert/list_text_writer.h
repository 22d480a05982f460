// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "lists/byte_sink.h"
#include "lists/list_reader.h"

namespace lexibox {

// Writes `list` as UTF-8 text to `sink`, line by line as it is made: the
// headers "#separator:tab", "#html:false" and "#lexibox:glyphs", "# " and
// the comment, then one line per pair, the word, a TAB and the definition,
// every line ending in LF. Each byte becomes the character the screen shows
// for it, so no text holds a TAB or a line end; a text that begins with "#"
// goes in double quotes, so that no importer takes its line for a comment.
void writeListAsText(const ListContents& list, ByteSink& sink);

// The text writeListAsText makes, all at once.
std::string listAsText(const ListContents& list);

}  // namespace lexibox
