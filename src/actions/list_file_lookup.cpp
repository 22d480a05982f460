// SPDX-License-Identifier: MIT
#include "actions/list_file_lookup.h"

#include <sys/stat.h>

#include <vector>

#include "platform/list_files.h"

namespace lexibox {
namespace {

// Any entry counts, whatever its kind: a directory of that name is an error
// to report, not a reason to look further.
bool exists(const std::string& name) {
  struct stat status {};
  return ::lstat(name.c_str(), &status) == 0;
}

bool isStemWithSuffix(std::string_view name, std::string_view stem) {
  return name.size() == stem.size() + LIST_FILE_SUFFIX.size() && name.starts_with(stem);
}

}  // namespace

std::string listFileToOpen(std::string_view typed, NameEncoding encoding) {
  const std::string stem = nameOnDisk(typed, encoding);
  const std::vector<std::string> tries{stem + std::string(LIST_FILE_SUFFIX),
                                       std::string(typed) + std::string(LIST_FILE_SUFFIX),
                                       stem + listFileSuffixInCapitals()};
  for (const std::string& name : tries) {
    if (exists(name)) return name;
  }
  for (const std::string& name : listFilesWithSuffixInAnyCase(LIST_FILE_SUFFIX)) {
    if (isStemWithSuffix(name, stem) || isStemWithSuffix(name, typed)) return name;
  }
  return tries.front();
}

}  // namespace lexibox
