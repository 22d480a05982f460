// SPDX-License-Identifier: MIT
#include "platform/list_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace lexibox {
namespace {

// Scans the working directory once, keeps the names that pass both the suffix test and the
// file-type check, and sorts them at the end because directory order is unspecified.
bool endsWithInAnyCase(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
    // tolower is undefined for negative values other than EOF, so a signed char goes through
    // unsigned char first.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

// Files brought from older systems carry the suffix in capitals, so every
// case of it counts.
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
    // An iterator that reports an error becomes equal to the end iterator, so without this throw
    // the loop would stop as if the listing were complete.
    if (failure) throw std::system_error(failure, "cannot list the current directory");
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lexibox
