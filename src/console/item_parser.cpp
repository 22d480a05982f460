// SPDX-License-Identifier: MIT
#include "console/item_parser.h"

#include "text/control_bytes.h"

namespace lexibox {
namespace {

// Sorts a line by its first character after the leading blanks: parseItem hands a text that opens
// with a quote to parseQuoted, minus that quote, and other text to parseUnquoted. Both return
// nullopt when the line holds no single item.
std::optional<std::string> parseQuoted(std::string_view rest) {
  const std::size_t close = rest.find(QUOTE);
  // With no closing quote the rest is taken whole, commas and trailing blanks included.
  if (close == std::string_view::npos) return std::string(rest);
  const std::size_t after = rest.find_first_not_of(BLANK, close + 1);
  if (after != std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, close));
}

std::optional<std::string> parseUnquoted(std::string_view rest) {
  if (rest.find(COMMA) != std::string_view::npos) return std::nullopt;
  const std::size_t last = rest.find_last_not_of(BLANK);
  if (last == std::string_view::npos) return std::string();
  return std::string(rest.substr(0, last + 1));
}

}  // namespace

std::optional<std::string> parseItem(std::string_view line) {
  const std::size_t start = line.find_first_not_of(BLANK);
  if (start == std::string_view::npos) return std::string();
  const std::string_view rest = line.substr(start);
  if (rest.front() == QUOTE) return parseQuoted(rest.substr(1));
  return parseUnquoted(rest);
}

}  // namespace lexibox
