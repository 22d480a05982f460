// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexibox {

// Names of the regular files in the current directory (also those reached
// through a symbolic link) whose name ends in `suffix` in any case of its
// letters, sorted by name (byte order). A directory that cannot be read to
// its end is a failure (std::system_error), not a shorter list.
std::vector<std::string> listFilesWithSuffixInAnyCase(std::string_view suffix);

}  // namespace lexibox
