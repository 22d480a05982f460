// SPDX-License-Identifier: MIT
#include "convert/list_text_writer.h"

#include "convert/cp437_glyphs.h"
#include "convert/text_headers.h"

namespace lexibox {

// One line at a time is made in `line`, whose room is then used again, so
// that the text is never held whole.
void writeListAsText(const ListContents& list, ByteSink& sink) {
  std::string line;
  for (const std::string_view header : {SEPARATOR_TAB_HEADER, HTML_FALSE_HEADER, OWN_TEXT_HEADER}) {
    line = header;
    line += '\n';
    sink.write(line);
  }
  line = "# ";
  appendCp437AsUtf8(line, list.comment);
  line += '\n';
  sink.write(line);
  for (const auto& [word, definition] : list.pairs) {
    line.clear();
    appendCp437AsUtf8(line, word);
    line += '\t';
    appendCp437AsUtf8(line, definition);
    line += '\n';
    sink.write(line);
  }
}

std::string listAsText(const ListContents& list) {
  StringSink sink;
  writeListAsText(list, sink);
  return sink.take();
}

}  // namespace lexibox
