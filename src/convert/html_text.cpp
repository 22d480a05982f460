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
#include <vector>

#include "convert/gumbo_library.h"
#include "convert/html_nesting.h"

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

// The file that an `<img>` element shows, if its source names one.
void notePicture(const GumboElement& element, std::vector<std::string>& pictures) {
  for (unsigned int i = 0; i < element.attributes.length; ++i) {
    const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
    if (std::string_view(attribute->name) == "src" && *attribute->value != '\0') {
      pictures.emplace_back(attribute->value);
      return;
    }
  }
}

// An element whose children are being shown.
struct OpenElement {
  const GumboVector* children;
  unsigned int next = 0;  // the child shown next
  bool parts = false;     // its end parts the texts around it
};

// What a field's tree shows: its text, and its pictures' files apart.
struct Shown {
  OneLine line;
  std::vector<std::string> pictures;
};

// Shows `node`; an element or the document is left open on `open`, to show
// its children next.
void enterNode(const GumboNode& node, std::vector<OpenElement>& open, Shown& shown) {
  OneLine& line = shown.line;
  switch (node.type) {
    case GUMBO_NODE_DOCUMENT:
      open.push_back({&node.v.document.children});
      return;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
      const GumboElement& element = node.v.element;
      if (holdsNoText(element.tag)) return;
      if (element.tag == GUMBO_TAG_IMG) notePicture(element, shown.pictures);
      const bool parts = partsTexts(element.tag);
      if (parts) line.separate();
      open.push_back({&element.children, 0, parts});
      return;
    }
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

// The tree in document order, with a stack of its own rather than the
// program's: its depth is the document's.
void appendTree(const GumboNode& root, Shown& shown) {
  std::vector<OpenElement> open;
  enterNode(root, open, shown);
  while (!open.empty()) {
    OpenElement& innermost = open.back();
    if (innermost.next == innermost.children->length) {
      if (innermost.parts) shown.line.separate();
      open.pop_back();
      continue;
    }
    const auto* child = static_cast<const GumboNode*>(innermost.children->data[innermost.next++]);
    enterNode(*child, open, shown);
  }
}

struct OutputDeleter {
  const GumboLibrary* gumbo;
  const GumboOptions* options;
  void operator()(GumboOutput* output) const { gumbo->destroyOutput(options, output); }
};

}  // namespace

HtmlText htmlToText(std::string_view html) {
  if (const HtmlNesting nesting = scanHtmlNesting(html); nesting.overBound) {
    return {{}, nesting.overBound, {}};
  }
  // Parsed as the content of a page's body, where a field's HTML goes; the
  // parse errors of sloppy markup are of no use here and not kept.
  const GumboLibrary& gumbo = GumboLibrary::shared();
  GumboOptions options = *gumbo.defaultOptions;
  options.fragment_context = GUMBO_TAG_BODY;
  options.max_errors = 0;
  const std::unique_ptr<GumboOutput, OutputDeleter> output(
      gumbo.parseWithOptions(&options, html.data(), html.size()), OutputDeleter{&gumbo, &options});
  Shown shown;
  appendTree(*output->root, shown);
  return {shown.line.take(), std::nullopt, std::move(shown.pictures)};
}

}  // namespace lexibox
