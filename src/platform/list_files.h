#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexibox {

// Names of the regular files in the current directory that end in `suffix`,
// sorted by name (byte order).
std::vector<std::string> listFilesEndingWith(std::string_view suffix);

}  // namespace lexibox
