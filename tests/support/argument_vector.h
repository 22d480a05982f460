// SPDX-License-Identifier: MIT
// The argument (or environment) vector that exec and spawn take, over texts
// the caller keeps alive: one pointer per text, then the null that ends it.
#pragma once

#include <string>
#include <vector>

namespace lexibox {

std::vector<char*> argumentVector(std::vector<std::string>& texts);

}  // namespace lexibox
