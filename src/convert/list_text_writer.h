// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "lists/list_reader.h"

namespace lexibox {

// `list` as UTF-8 text: the headers "#separator:tab", "#html:false" and
// "#lexibox:glyphs", "# " and the comment, then one line per pair, the word,
// a TAB and the definition, every line ending in LF. Each byte becomes
// the character the screen shows for it, so no text holds a TAB or a line end.
std::string listAsText(const ListContents& list);

}  // namespace lexibox
