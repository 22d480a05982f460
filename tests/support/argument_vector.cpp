// SPDX-License-Identifier: MIT
#include "support/argument_vector.h"

namespace lexibox {

// Borrows each string's own buffer without copying, so later changing a text or growing `texts`
// can leave pointers dangling.
std::vector<char*> argumentVector(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace lexibox
