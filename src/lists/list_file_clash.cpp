// SPDX-License-Identifier: MIT
#include "lists/list_file_clash.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lists/list_file_name.h"
#include "lists/same_file.h"
#include "posix/retry.h"
#include "text/ascii_case.h"

namespace lexibox {
namespace {

constexpr std::string_view WHY_NOT =
    "; export writes text, not a list: write it to a name such as ";
constexpr std::string_view TEXT_SUFFIX = ".txt";

// Where the list suffix of a name of list file form begins, or npos.
std::size_t listSuffixStart(std::string_view name) {
  const std::string lower = lowered(name);
  const std::string suffix(LIST_FILE_SUFFIX);
  if (lower.ends_with(suffix)) return lower.size() - suffix.size();
  if (lower.ends_with(suffix + "~")) return lower.size() - suffix.size() - 1;
  // NAME.vcb.~N~: the digits between ".~" and the last "~".
  if (!lower.ends_with('~')) return std::string::npos;
  const std::size_t digits = lower.find_last_not_of("0123456789", lower.size() - 2);
  const std::string numbered = suffix + ".~";
  if (digits == std::string::npos || digits == lower.size() - 2 || digits + 1 < numbered.size() ||
      lower.compare(digits + 1 - numbered.size(), numbered.size(), numbered) != 0)
    return std::string::npos;
  return digits + 1 - numbered.size();
}

std::string_view baseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view directoryPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// `why`, then the rule and a text file's name beside `output`, named after
// `stem` (or after the list when the output's own name leaves none).
std::string refusal(std::string_view why, std::string_view output, std::string_view stem,
                    const std::string& listFile) {
  if (stem.empty()) stem = withoutListSuffix(baseName(listFile));
  return std::string(why) + std::string(WHY_NOT) + std::string(directoryPart(output)) +
         std::string(stem) + std::string(TEXT_SUFFIX);
}

// The name of a list file or kept version in `directory` that is the file
// `file` (the entry itself or what its link leads to), or "".
std::string listFileNamed(int directory, const struct stat& file) {
  const int listing = retryOnInterrupt(
      [&] { return ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (listing < 0) return "";
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return "";
  }
  std::string found;
  while (const dirent* entry = ::readdir(entries)) {
    struct stat status {};
    if (hasListFileForm(entry->d_name) && ::fstatat(directory, entry->d_name, &status, 0) == 0 &&
        sameFile(status, file)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(entries);
  return found;
}

// The list file or kept version that the existing target is under another
// name: in the directory of the exported list, or in the target's own.
std::string listFileUnderAnotherName(const SaveTarget& target, const struct stat& file,
                                     const std::string& listFile) {
  const std::string listDirectory(directoryPart(listFile));
  const UniqueFd near(retryOnInterrupt([&] {
    return ::open(listDirectory.empty() ? "." : listDirectory.c_str(),
                  O_PATH | O_DIRECTORY | O_CLOEXEC);
  }));
  std::string name;
  if (near.valid()) name = listFileNamed(near.get(), file);
  if (name.empty()) name = listFileNamed(target.directory(), file);
  return name;
}

}  // namespace

bool hasListFileForm(std::string_view name) {
  return listSuffixStart(name) != std::string::npos;
}

std::optional<std::string> listFileClash(const SaveTarget& target, const std::string& output,
                                         const std::string& listFile) {
  const std::string stem(withoutListSuffix(baseName(listFile)));
  struct stat list {};
  if (target.existing() && ::stat(listFile.c_str(), &list) == 0 &&
      sameFile(list, *target.existing()))
    return refusal("is the list being exported", output, stem, listFile);
  // The name given, and the name at the end of its links.
  for (const std::string_view name : {baseName(output), std::string_view(target.name())}) {
    if (const std::size_t suffix = listSuffixStart(name); suffix != std::string::npos)
      return refusal("has the name of a list file", output, name.substr(0, suffix), listFile);
  }
  if (!target.existing()) return std::nullopt;
  const struct stat& file = *target.existing();
  if (const std::string name = listFileUnderAnotherName(target, file, listFile); !name.empty())
    return refusal("is the list file " + name + " under another name", output, stem, listFile);
  return std::nullopt;
}

}  // namespace lexibox
