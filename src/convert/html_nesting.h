// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lexibox {

// The most elements a field's HTML may hold open inside one another. The
// HTML parser's time grows with the square of the nesting and its clean-up
// recurses once a level, so a deeper field is refused before it is parsed;
// no card's markup comes near it.
inline constexpr std::size_t MOST_NESTED_HTML_ELEMENTS = 1000;

// How deep a field's HTML may nest, read in one pass without parsing it.
struct HtmlNesting {
  // The most elements the scan counted open at once (the tree the parser
  // builds is at most about twice as deep: it adds the rows and bodies a
  // table implies).
  std::size_t deepest = 0;
  // The offset of the '<' of the first tag that may open one element more
  // than MOST_NESTED_HTML_ELEMENTS; the scan stops there.
  std::optional<std::size_t> overBound;
};

// Reads the tags of `html` as an HTML tokenizer does (comments, attributes
// in quotes, end tags) and counts the elements that stay open: every start
// tag but a void element's opens one, and only an end tag of the element
// counted last, or a start tag that closes its own kind there (a list item,
// a paragraph, a table cell or row), closes one. The count errs only high:
// after an SVG or MathML element no start tag is void or closes anything,
// and where the parser's reading depends on more than the tags (the raw text
// of a script, a style, a title; a CDATA section), every later '<' and
// letter counts as one more open element.
HtmlNesting scanHtmlNesting(std::string_view html);

}  // namespace lexibox
