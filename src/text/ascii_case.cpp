// SPDX-License-Identifier: MIT
#include "text/ascii_case.h"

#include <algorithm>

namespace lexibox {
namespace {

// The locale's tolower could fold bytes from 128 on, which are letters of
// code page 437 or pieces of UTF-8, and no name matched in any case holds them.
char loweredByte(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

}  // namespace

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = loweredByte(c);
  return lower;
}

bool endsWithInAnyCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view end = text.substr(text.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(),
                    [](char one, char other) { return loweredByte(one) == loweredByte(other); });
}

}  // namespace lexibox
