// SPDX-License-Identifier: MIT
#include "convert/list_text_writer.h"

#include <algorithm>

#include "convert/cp437_glyphs.h"
#include "convert/text_headers.h"
#include "text/control_bytes.h"

namespace lexibox {
namespace {

// Appends a word or a definition as the characters the screen shows for its
// bytes. A field that begins with "#" (which a flashcard program's import
// takes for a comment or a header at a line's start) or holds a TAB, a
// double quote or a line end goes in double quotes, a double quote inside
// it doubled, as CSV-style readers take a field back whole.
void appendField(std::string& line, const std::string& bytes) {
  const std::size_t start = line.size();
  appendCp437AsUtf8(line, bytes);
  const std::string_view field = std::string_view(line).substr(start);
  // One test a byte: a search for any of several bytes looks each byte up
  // in their list, and took as long as the rest of an export.
  const bool plain = std::none_of(field.begin(), field.end(), [](char byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == QUOTE;
  });
  if (plain && !field.starts_with('#')) return;
  std::string quoted(1, QUOTE);
  for (const char c : field) {
    if (c == QUOTE) quoted += QUOTE;
    quoted += c;
  }
  quoted += QUOTE;
  line.replace(start, std::string::npos, quoted);
}

}  // namespace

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
    appendField(line, word);
    line += '\t';
    appendField(line, definition);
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
