// SPDX-License-Identifier: MIT
#include "lists/list_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "text/ascii_case.h"

namespace lexibox {

// Walks the current directory once, keeps the matching entries that are regular files, and sorts
// them because directory order is unspecified.
std::vector<std::string> listFilesWithSuffixInAnyCase(std::string_view suffix) {
  std::vector<std::string> names;
  std::filesystem::directory_iterator entries(".");
  for (const std::filesystem::directory_iterator end; entries != end;) {
    const std::string name = entries->path().filename().string();
    std::error_code notRegular;
    if (endsWithInAnyCase(name, suffix) && entries->is_regular_file(notRegular))
      names.push_back(name);
    std::error_code failure;
    entries.increment(failure);
    // A failed increment leaves the iterator at the end, so without this test the loop would
    // finish with a partial list.
    if (failure) throw std::system_error(failure, "cannot list the current directory");
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lexibox
