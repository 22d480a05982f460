// SPDX-License-Identifier: MIT
#include "convert/html_nesting.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "text/ascii_case.h"

namespace lexibox {
namespace {

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isTagSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

template <std::size_t N>
bool isOneOf(const std::string& name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold anything, in HTML.
constexpr std::array<std::string_view, 18> VOID_ELEMENTS = {
    "area",  "base",   "basefont", "bgsound", "col", "frame", "input", "keygen", "link",
    "param", "source", "track",    "wbr",     "br",  "embed", "hr",    "img",    "meta"};
// Elements whose content the parser reads as text or as markup depending on
// where they stand.
constexpr std::array<std::string_view, 10> TEXT_CONTENT = {
    "script", "style",   "title",    "textarea", "xmp",
    "iframe", "noembed", "noframes", "noscript", "plaintext"};
// What a start tag closes when it stands right after it: a list item the
// next item, a paragraph the next paragraph, a cell the next cell, a row
// (and its last cell) the next row, an option the next option; in the
// order they are closed.
struct Closing {
  std::string_view tag;
  std::array<std::string_view, 2> closes;  // each a name or a pair of names, as "td|th"
};
constexpr std::array<Closing, 9> CLOSINGS = {{{"p", {"p", ""}},
                                              {"li", {"li", ""}},
                                              {"dt", {"dt|dd", ""}},
                                              {"dd", {"dt|dd", ""}},
                                              {"td", {"td|th", ""}},
                                              {"th", {"td|th", ""}},
                                              {"tr", {"td|th", "tr"}},
                                              {"option", {"option", ""}},
                                              {"optgroup", {"option", "optgroup"}}}};

bool isNamed(std::string_view names, std::string_view name) {
  if (names.empty()) return false;
  const std::size_t bar = names.find('|');
  return bar == std::string_view::npos
             ? names == name
             : names.substr(0, bar) == name || names.substr(bar + 1) == name;
}

// One pass over a field's HTML.
class NestingScan {
 public:
  explicit NestingScan(std::string_view html) : html_(html) {}

  HtmlNesting run();

 private:
  // Each returns the offset after what it read.
  std::size_t skipComment(std::size_t at) const;
  std::size_t skipTo(std::size_t at, char end) const;
  std::size_t readTag(std::size_t at, bool end);
  std::size_t skipAttributes(std::size_t at) const;
  void startTag(const std::string& name, std::size_t at);
  void endTag(const std::string& name);
  void open(std::string name, std::size_t at);
  void countEveryTagFrom(std::size_t at);

  std::string_view html_;
  std::vector<std::string> open_;  // the elements counted open, the last one innermost
  bool foreignSeen_ = false;       // an SVG or MathML element was opened
  bool uncertain_ = false;         // from here on every '<' and letter counts
  HtmlNesting result_;
};

// A comment from "<!--": it ends at "-->" or "--!>", or right away at
// "<!-->" and "<!--->", or with the text.
std::size_t NestingScan::skipComment(std::size_t at) const {
  const std::size_t body = at + 4;
  const std::string_view rest = html_.substr(std::min(body, html_.size()));
  if (rest.starts_with(">")) return body + 1;
  if (rest.starts_with("->")) return body + 2;
  for (std::size_t i = body; i < html_.size(); ++i) {
    const std::string_view here = html_.substr(i);
    if (here.starts_with("-->")) return i + 3;
    if (here.starts_with("--!>")) return i + 4;
  }
  return html_.size();
}

std::size_t NestingScan::skipTo(std::size_t at, char end) const {
  const std::size_t found = html_.find(end, at);
  return found == std::string_view::npos ? html_.size() : found + 1;
}

// The rest of a tag after its name, read as the tokenizer's attribute
// states read it: its end is the first '>' outside a quoted value, where a
// quote opens a value only right after an '=' (and blanks).
std::size_t NestingScan::skipAttributes(std::size_t at) const {
  enum class State { BeforeName, Name, AfterName, BeforeValue, Unquoted, AfterQuoted };
  State state = State::BeforeName;
  for (std::size_t i = at; i < html_.size(); ++i) {
    const char c = html_[i];
    const bool space = isTagSpace(c);
    if (c == '>') return i + 1;
    switch (state) {
      case State::BeforeName:
      case State::AfterQuoted:
        if (!space && c != '/') state = State::Name;
        break;
      // A '/' ends a name: what follows it begins another.
      case State::Name:
        if (space) state = State::AfterName;
        if (c == '/') state = State::BeforeName;
        if (c == '=') state = State::BeforeValue;
        break;
      case State::AfterName:
        if (c == '/') state = State::BeforeName;
        if (c == '=') state = State::BeforeValue;
        if (!space && c != '/' && c != '=') state = State::Name;
        break;
      case State::BeforeValue:
        if (c == '"' || c == '\'') {
          i = skipTo(i + 1, c) - 1;
          state = State::AfterQuoted;
        } else if (!space) {
          state = State::Unquoted;
        }
        break;
      case State::Unquoted:
        if (space) state = State::BeforeName;
        break;
    }
  }
  return std::string_view::npos;  // the text ended inside the tag, which is then no tag
}

std::size_t NestingScan::readTag(std::size_t at, bool end) {
  std::size_t i = at + (end ? 2 : 1);
  const std::size_t nameStart = i;
  while (i < html_.size() && !isTagSpace(html_[i]) && html_[i] != '/' && html_[i] != '>') ++i;
  const std::string name = lowered(html_.substr(nameStart, i - nameStart));
  const std::size_t after = skipAttributes(i);
  if (after == std::string_view::npos) return html_.size();
  if (end) {
    endTag(name);
  } else {
    startTag(name, at);
  }
  return after;
}

// Inside SVG or MathML every name is an element like any other: a field is
// parsed as a fragment, and there the parser keeps even a "<br>" or a "<p>"
// inside the SVG element instead of leaving it for HTML. The scan cannot
// tell where the parser reads HTML again, so once an SVG or MathML element
// has been opened every start tag opens an element and none closes one.
void NestingScan::startTag(const std::string& name, std::size_t at) {
  if (!foreignSeen_ && isOneOf(name, VOID_ELEMENTS)) return;
  if (name == "svg" || name == "math") foreignSeen_ = true;
  const auto closing = std::find_if(CLOSINGS.begin(), CLOSINGS.end(),
                                    [&](const Closing& c) { return c.tag == name; });
  if (closing != CLOSINGS.end() && !foreignSeen_) {
    for (const std::string_view closed : closing->closes) {
      if (!open_.empty() && isNamed(closed, open_.back())) open_.pop_back();
    }
  }
  open(name, at);
  if (isOneOf(name, TEXT_CONTENT)) uncertain_ = true;
}

void NestingScan::endTag(const std::string& name) {
  if (!open_.empty() && open_.back() == name) open_.pop_back();
}

void NestingScan::open(std::string name, std::size_t at) {
  open_.push_back(std::move(name));
  result_.deepest = std::max(result_.deepest, open_.size());
  if (open_.size() > MOST_NESTED_HTML_ELEMENTS && !result_.overBound) result_.overBound = at;
}

// Where the reading is uncertain: a '<' and a letter may be a start tag,
// and nothing is taken to close anything.
void NestingScan::countEveryTagFrom(std::size_t at) {
  for (std::size_t i = html_.find('<', at); i != std::string_view::npos && !result_.overBound;
       i = html_.find('<', i + 1)) {
    if (i + 1 < html_.size() && isAsciiLetter(html_[i + 1])) open({}, i);
  }
}

HtmlNesting NestingScan::run() {
  std::size_t i = 0;
  while (!result_.overBound && !uncertain_) {
    i = html_.find('<', i);
    if (i == std::string_view::npos) return result_;
    const std::string_view rest = html_.substr(i);
    if (rest.starts_with("<!--")) {
      i = skipComment(i);
    } else if (rest.starts_with("<![CDATA[")) {
      uncertain_ = true;  // text inside SVG or MathML, a comment up to its '>' elsewhere
    } else if (rest.starts_with("<!") || rest.starts_with("<?")) {
      i = skipTo(i, '>');
    } else if (rest.starts_with("</")) {
      if (rest.size() > 2 && isAsciiLetter(rest[2])) {
        i = readTag(i, true);
      } else {
        i = rest.starts_with("</>") ? i + 3 : skipTo(i, '>');
      }
    } else if (rest.size() > 1 && isAsciiLetter(rest[1])) {
      i = readTag(i, false);
    } else {
      ++i;
    }
  }
  if (uncertain_) countEveryTagFrom(i);
  return result_;
}

}  // namespace

HtmlNesting scanHtmlNesting(std::string_view html) {
  return NestingScan(html).run();
}

}  // namespace lexibox
