// SPDX-License-Identifier: MIT
#include "text/ascii_case.h"

namespace lexibox {

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace lexibox
