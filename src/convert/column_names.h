// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace lexibox {

// Whether a first row whose word is `word` and whose definition is
// `definition` (UTF-8) names the columns, as a spreadsheet's header row
// does: both are names of what a column of cards holds ("Front", "mot",
// "Translation") or of a language ("Français", "English"), in any case,
// and not the same name.
bool looksLikeColumnNames(std::string_view word, std::string_view definition);

}  // namespace lexibox
