// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the item parser as a typed line and checks what it
// gives: an accepted item is a piece of the line taken as it stands, an
// unquoted item has no comma and no blanks around it, a line without commas
// and double quotes is always accepted, and an item without double quotes
// comes back unchanged when it is typed again between double quotes. A broken
// rule aborts, which libFuzzer reports as a crash with its input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/item_parser.h"

namespace lexibox {
namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "item parser rule broken: %s\n", what);
  std::abort();
}

void require(bool holds, const char* what) {
  if (!holds) fail(what);
}

void checkUnquoted(std::string_view rest, const std::string& item) {
  require(rest.substr(0, item.size()) == item, "an unquoted item is the start of the line");
  require(item.find(',') == std::string::npos, "an unquoted item holds no comma");
  require(item.empty() || (item.front() != ' ' && item.back() != ' '),
          "an unquoted item has no blanks around it");
}

void checkQuoted(std::string_view rest, const std::string& item) {
  require(rest.substr(1, item.size()) == item, "a quoted item follows its double quote");
  require(item.find('"') == std::string::npos, "a quoted item holds no double quote");
}

void checkRetyped(const std::string& item) {
  if (item.find('"') != std::string::npos) return;
  const std::optional<std::string> again = parseItem("  \"" + item + "\"  ");
  require(again.has_value() && *again == item, "an item typed between double quotes");
}

void checkLine(std::string_view line) {
  const std::optional<std::string> item = parseItem(line);
  require(item == parseItem(line), "the same line gives the same item");
  const bool plain = line.find_first_of(",\"") == std::string_view::npos;
  if (!item) {
    require(!plain, "a line without commas and double quotes is accepted");
    return;
  }
  require(item->size() <= line.size(), "an item is no longer than its line");
  require(line.find(*item) != std::string_view::npos, "an item is a piece of its line");
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    require(item->empty(), "a blank line gives the empty item");
    return;
  }
  const std::string_view rest = line.substr(start);
  if (rest.front() == '"') {
    checkQuoted(rest, *item);
  } else {
    checkUnquoted(rest, *item);
  }
  checkRetyped(*item);
}

}  // namespace
}  // namespace lexibox

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lexibox::checkLine(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
