// SPDX-License-Identifier: MIT
// HTML is read with libgumbo, an HTML5 tokenizer and tree builder: it decodes
// every character reference HTML5 names (over 2,000, and the legacy ones
// written without a semicolon) as a browser does, and copes with broken
// markup. libxml2's HTML parser knows only HTML 4's 253 names, and would
// leave such references as `&check;` or `&NotEqualTilde;` written out.
// The library is loaded at the first HTML field (GumboLibrary), not linked.
#include "convert/html_text.h"

#include <memory>
#include <utility>

#include "convert/gumbo_library.h"

namespace lexibox {
namespace {

constexpr char BLANK = ' ';

// The text being built, with a separator that waits for the next text: one
// blank, written only between two texts.
class OneLine {
 public:
  void separate() { separatorDue_ = true; }

  // HTML shows every run of its white space (blanks, tabs, line breaks) as
  // one blank, and none at the start or end of a block.
  void append(std::string_view text) {
    for (const char c : text) {
      if (isHtmlWhiteSpace(c)) {
        separate();
        continue;
      }
      if (separatorDue_ && !text_.empty()) text_ += BLANK;
      separatorDue_ = false;
      text_ += c;
    }
  }

  std::string take() { return std::move(text_); }

 private:
  static bool isHtmlWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
  }

  std::string text_;
  bool separatorDue_ = false;
};

// Whether the element's start and end part the texts around it.
bool partsTexts(GumboTag tag) {
  return tag == GUMBO_TAG_BR || tag == GUMBO_TAG_DIV || tag == GUMBO_TAG_P || tag == GUMBO_TAG_LI;
}

// Whether the element holds something other than text to show.
bool holdsNoText(GumboTag tag) {
  return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE;
}

void appendNode(const GumboNode& node, OneLine& line);

void appendChildren(const GumboVector& children, OneLine& line) {
  for (unsigned int i = 0; i < children.length; ++i) {
    appendNode(*static_cast<const GumboNode*>(children.data[i]), line);
  }
}

void appendElement(const GumboElement& element, OneLine& line) {
  if (holdsNoText(element.tag)) return;
  const bool parts = partsTexts(element.tag);
  if (parts) line.separate();
  appendChildren(element.children, line);
  if (parts) line.separate();
}

void appendNode(const GumboNode& node, OneLine& line) {
  switch (node.type) {
    case GUMBO_NODE_DOCUMENT:
      appendChildren(node.v.document.children, line);
      return;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
      appendElement(node.v.element, line);
      return;
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
      line.append(node.v.text.text);
      return;
    case GUMBO_NODE_WHITESPACE:
      line.separate();
      return;
    case GUMBO_NODE_COMMENT:
      return;
  }
}

struct OutputDeleter {
  const GumboLibrary* gumbo;
  const GumboOptions* options;
  void operator()(GumboOutput* output) const { gumbo->destroyOutput(options, output); }
};

}  // namespace

std::string htmlToText(std::string_view html) {
  // Parsed as the content of a page's body, where a field's HTML goes; the
  // parse errors of sloppy markup are of no use here and not kept.
  const GumboLibrary& gumbo = GumboLibrary::shared();
  GumboOptions options = *gumbo.defaultOptions;
  options.fragment_context = GUMBO_TAG_BODY;
  options.max_errors = 0;
  const std::unique_ptr<GumboOutput, OutputDeleter> output(
      gumbo.parseWithOptions(&options, html.data(), html.size()), OutputDeleter{&gumbo, &options});
  OneLine line;
  appendNode(*output->root, line);
  return line.take();
}

}  // namespace lexibox
