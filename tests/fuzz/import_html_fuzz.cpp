// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the import of list text whose fields are HTML
// (options from the first byte, --html always), and checks what comes out
// (import_checks.h). The same bytes, read as one field's HTML, check the
// scan that bounds nesting before anything is parsed: where it lets the
// HTML through, the tree the parser builds is no deeper than the scan allows:
// twice its count, for the rows and bodies a table implies, the root, and
// the empty paragraph that a "</p>" with none open makes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "convert/gumbo_library.h"
#include "convert/html_nesting.h"
#include "convert/html_text.h"
#include "import_checks.h"

namespace lexibox::fuzz {
namespace {

// The most elements inside one another in the tree below `root`.
std::size_t treeDepth(const GumboNode& root) {
  struct Visit {
    const GumboNode* node;
    std::size_t depth;
  };
  std::vector<Visit> pending{{&root, 0}};
  std::size_t deepest = 0;
  while (!pending.empty()) {
    const Visit visit = pending.back();
    pending.pop_back();
    const GumboVector* children = nullptr;
    if (visit.node->type == GUMBO_NODE_DOCUMENT) children = &visit.node->v.document.children;
    if (visit.node->type == GUMBO_NODE_ELEMENT || visit.node->type == GUMBO_NODE_TEMPLATE) {
      children = &visit.node->v.element.children;
    }
    if (children == nullptr) continue;
    const std::size_t depth = visit.depth + (visit.node->type == GUMBO_NODE_DOCUMENT ? 0 : 1);
    if (depth > deepest) deepest = depth;
    for (unsigned int i = 0; i < children->length; ++i) {
      pending.push_back({static_cast<const GumboNode*>(children->data[i]), depth});
    }
  }
  return deepest;
}

// Parsed as htmlToText parses a field.
std::size_t parsedDepth(std::string_view html) {
  const GumboLibrary& gumbo = GumboLibrary::shared();
  GumboOptions options = *gumbo.defaultOptions;
  options.fragment_context = GUMBO_TAG_BODY;
  options.max_errors = 0;
  GumboOutput* output = gumbo.parseWithOptions(&options, html.data(), html.size());
  const std::size_t depth = treeDepth(*output->root);
  gumbo.destroyOutput(&options, output);
  return depth;
}

void checkNesting(std::string_view html) {
  const HtmlNesting nesting = scanHtmlNesting(html);
  if (nesting.overBound) {
    if (nesting.deepest != MOST_NESTED_HTML_ELEMENTS + 1) fail("the scan went on past the bound");
    if (!htmlToText(html).overNested) fail("HTML past the bound was parsed");
    return;
  }
  if (parsedDepth(html) > 2 * nesting.deepest + 2) fail("the tree is deeper than the scan allows");
}

}  // namespace
}  // namespace lexibox::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexibox;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  ImportOptions options = fuzz::optionsFrom(data[0]);
  options.html = true;
  fuzz::checkImport(text, options);
  fuzz::checkNesting(text);
  return 0;
}
