// SPDX-License-Identifier: MIT
#include "lists/list_file_lookup.h"

#include <sys/stat.h>

#include <vector>

#include "lists/list_file_name.h"
#include "lists/list_files.h"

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

// The first file that exists of the spellings `stems` (in their order) with
// the suffix in lower case, then in capitals, then in any other case.
std::string firstExisting(const std::vector<std::string>& stems) {
  std::vector<std::string> tries;
  tries.reserve(2 * stems.size());
  for (const std::string& stem : stems) tries.push_back(stem + std::string(LIST_FILE_SUFFIX));
  for (const std::string& stem : stems) tries.push_back(stem + listFileSuffixInCapitals());
  for (const std::string& name : tries) {
    if (exists(name)) return name;
  }
  const std::vector<std::string> inAnyCase = listFilesWithSuffixInAnyCase(LIST_FILE_SUFFIX);
  for (const std::string& stem : stems) {
    for (const std::string& name : inAnyCase) {
      if (isStemWithSuffix(name, stem)) return name;
    }
  }
  return tries.front();
}

}  // namespace

std::string listFileOf(std::string_view typed) {
  std::vector<std::string> stems{nameInUtf8(typed)};
  if (stems.front() != typed) stems.emplace_back(typed);
  return firstExisting(stems);
}

std::string listFileNamedByBytes(std::string_view name) {
  return firstExisting({std::string(name)});
}

}  // namespace lexibox
