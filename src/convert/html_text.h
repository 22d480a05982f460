// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexibox {

// The text a flashcard program's HTML field shows, as one line: tags
// dropped, every character reference decoded, and each run of white space
// (blanks, tabs, line breaks), `<br>` and the bounds of `<div>`, `<p>` and
// `<li>` one blank between the texts around it, never at either end and
// never doubled. A no-break space (`&nbsp;`) is text and stays. What scripts
// and style sheets hold is not shown and is dropped. UTF-8 in and out.
// HTML that may nest deeper than MOST_NESTED_HTML_ELEMENTS (see
// scanHtmlNesting) is not parsed: nothing is shown, and `overNested` says
// where the tag that goes too deep begins. The file names of the field's
// pictures (`<img src>`) are kept apart, in their order, for a field that
// shows nothing else.
struct HtmlText {
  std::string text;
  std::optional<std::size_t> overNested;
  std::vector<std::string> pictures;
};
HtmlText htmlToText(std::string_view html);

}  // namespace lexibox
