// SPDX-License-Identifier: MIT
#include "convert/list_text_writer.h"

#include "convert/cp437_glyphs.h"
#include "convert/text_headers.h"

namespace lexibox {

// Joins the headers, the comment line and the pairs into one string, reserved up front.
std::string listAsText(const ListContents& list) {
  // The first 3 is "# " and its LF, the second the headers' LFs; each pair adds 2 for TAB and LF.
  // Characters of several UTF-8 bytes can exceed this, and the string then grows.
  std::size_t size = list.comment.size() + 3 + SEPARATOR_TAB_HEADER.size() +
                     HTML_FALSE_HEADER.size() + OWN_TEXT_HEADER.size() + 3;
  for (const auto& [word, definition] : list.pairs) size += word.size() + definition.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string_view header : {SEPARATOR_TAB_HEADER, HTML_FALSE_HEADER, OWN_TEXT_HEADER}) {
    text += header;
    text += '\n';
  }
  text += "# ";
  appendCp437AsUtf8(text, list.comment);
  text += '\n';
  for (const auto& [word, definition] : list.pairs) {
    appendCp437AsUtf8(text, word);
    text += '\t';
    appendCp437AsUtf8(text, definition);
    text += '\n';
  }
  return text;
}

}  // namespace lexibox
