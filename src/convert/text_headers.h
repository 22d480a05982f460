// SPDX-License-Identifier: MIT
#pragma once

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

}  // namespace lexibox
