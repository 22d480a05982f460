// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace lexibox {

// The header lines an export begins with: the first two are those that
// flashcard programs read in their text imports; the third says that the
// text is lexibox's own, so that every glyph comes back as its byte.
inline constexpr std::string_view SEPARATOR_TAB_HEADER = "#separator:tab";
inline constexpr std::string_view HTML_FALSE_HEADER = "#html:false";
inline constexpr std::string_view OWN_TEXT_HEADER_NAME = "lexibox";
inline constexpr std::string_view OWN_TEXT_HEADER_VALUE = "glyphs";
inline constexpr std::string_view OWN_TEXT_HEADER = "#lexibox:glyphs";

// The names, in lower case, of the headers a flashcard program's text file
// begins with; a "#name:value" line of any other name is no header.
inline constexpr std::string_view SEPARATOR_HEADER_NAME = "separator";
inline constexpr std::string_view HTML_HEADER_NAME = "html";
inline constexpr std::string_view COLUMNS_HEADER_NAME = "columns";
// "#NAME column:N" says that column N holds NAME.
inline constexpr std::string_view COLUMN_HEADER_SUFFIX = " column";
// Headers that give what every note of the file shares: the pairs take
// nothing from them.
inline constexpr std::array<std::string_view, 3> SHARED_VALUE_HEADER_NAMES{"tags", "deck",
                                                                           "notetype"};
// What a column may hold besides the fields of a note, named by a
// "#NAME column:N" header or, blanks aside and in any case, in "#columns:".
inline constexpr std::array<std::string_view, 4> OTHER_COLUMN_NAMES{"guid", "notetype", "deck",
                                                                    "tags"};

}  // namespace lexibox
