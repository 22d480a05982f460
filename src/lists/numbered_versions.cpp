// SPDX-License-Identifier: MIT
#include "lists/numbered_versions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>

#include "lists/file_error.h"
#include "lists/previous_version.h"
#include "lists/same_file.h"
#include "lists/temporary_file.h"
#include "posix/retry.h"
#include "posix/unique_fd.h"

namespace lexibox {
namespace {

constexpr int NUMBER_TRIES = 100;
// More digits than this are no version this program made, and would not fit
// the number's type.
constexpr std::size_t MOST_DIGITS = 9;
constexpr std::size_t COMPARE_CHUNK_BYTES = 64 * 1024;
constexpr const char* CANNOT_KEEP = "cannot keep an earlier version of the list";

std::string versionPrefix(const SaveTarget& target) {
  return target.name() + ".~";
}

// N of a name NAME.~N~, N written without leading zeros.
std::optional<unsigned long> versionNumber(std::string_view entry, std::string_view prefix) {
  if (entry.size() <= prefix.size() + 1 || !entry.starts_with(prefix) || !entry.ends_with('~'))
    return std::nullopt;
  const std::string_view digits = entry.substr(prefix.size(), entry.size() - prefix.size() - 1);
  if (digits.size() > MOST_DIGITS || digits.front() == '0') return std::nullopt;
  unsigned long number = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned long>(digit - '0');
  }
  return number;
}

UniqueFd openToRead(int directory, const std::string& name) {
  return UniqueFd(retryOnInterrupt([&] {
    return ::openat(directory, name.c_str(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }));
}

// Reads `size` bytes at `offset`, or fewer at the file's end; -1 on failure.
ssize_t readAt(int fd, char* into, std::size_t size, off_t offset) {
  return retryOnInterrupt([&] { return ::pread(fd, into, size, offset); });
}

// Whether the two regular files hold the same bytes; a file that cannot be
// read counts as different, so that it is kept.
bool sameBytes(int one, int other) {
  struct stat first {};
  struct stat second {};
  if (::fstat(one, &first) != 0 || ::fstat(other, &second) != 0) return false;
  if (sameFile(first, second)) return true;
  if (first.st_size != second.st_size) return false;
  const auto left = std::make_unique_for_overwrite<char[]>(COMPARE_CHUNK_BYTES);
  const auto right = std::make_unique_for_overwrite<char[]>(COMPARE_CHUNK_BYTES);
  for (off_t offset = 0;;) {
    const ssize_t got = readAt(one, left.get(), COMPARE_CHUNK_BYTES, offset);
    if (got < 0 || readAt(other, right.get(), static_cast<std::size_t>(got), offset) != got)
      return false;
    if (got == 0) return true;
    if (!std::equal(left.get(), left.get() + got, right.get())) return false;
    offset += got;
  }
}

// NAME~, open, when it is a regular file whose bytes differ from those of
// `replaced`; else no descriptor. One that is there but cannot be opened
// cannot be kept either.
UniqueFd differingPreviousVersion(const SaveTarget& target, int replaced) {
  UniqueFd previous = openToRead(target.directory(), previousVersionName(target));
  if (!previous.valid()) {
    if (errno == ENOENT || errno == ELOOP) return previous;  // none, or a link: no list
    throw systemFileError(CANNOT_KEEP, errno);
  }
  struct stat status {};
  if (::fstat(previous.get(), &status) != 0) throw systemFileError(CANNOT_KEEP, errno);
  if (!S_ISREG(status.st_mode) || sameBytes(previous.get(), replaced)) return UniqueFd();
  return previous;
}

// A second name `name` for the open file `previous` (NAME~): 0 once made,
// EEXIST when the name is taken, another error number when a hard link cannot
// do (none on this file system, or NAME~ became another file meanwhile).
int linkAs(const SaveTarget& target, int previous, const std::string& name) {
  if (retryOnInterrupt([&] {
        return ::linkat(target.directory(), previousVersionName(target).c_str(), target.directory(),
                        name.c_str(), 0);
      }) != 0)
    return errno;
  struct stat linked {};
  struct stat kept {};
  if (::fstatat(target.directory(), name.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 &&
      ::fstat(previous, &kept) == 0 && sameFile(linked, kept))
    return 0;
  retryOnInterrupt([&] { return ::unlinkat(target.directory(), name.c_str(), 0); });
  return ESTALE;
}

// Makes the numbered version `number`, or the first free one after it, of
// the open file `previous`.
void addVersion(const SaveTarget& target, int previous, unsigned long number) {
  for (int attempt = 0; attempt < NUMBER_TRIES; ++attempt, ++number) {
    const int error = linkAs(target, previous, numberedVersionName(target, number));
    if (error == 0) return;
    if (error != EEXIST) break;
  }
  struct stat status {};
  if (::fstat(previous, &status) != 0) throw systemFileError(CANNOT_KEEP, errno);
  copyBeside(target, previous, status.st_mode & 07777, [&](TemporaryFile& copy) {
    int error = EEXIST;
    for (int attempt = 0; attempt < NUMBER_TRIES && error == EEXIST; ++attempt, ++number)
      error = copy.moveToNewName(numberedVersionName(target, number));
    return error;
  });
}

// Every version but the `kept` newest: its name.
std::vector<std::string> allButNewest(const SaveTarget& target, std::size_t kept) {
  const std::vector<unsigned long> numbers = numberedVersions(target);
  std::vector<std::string> names;
  for (std::size_t i = 0; i + kept < numbers.size(); ++i)
    names.push_back(numberedVersionName(target, numbers[i]));
  return names;
}

}  // namespace

std::string numberedVersionName(const SaveTarget& target, unsigned long number) {
  return versionPrefix(target) + std::to_string(number) + "~";
}

std::vector<unsigned long> numberedVersions(const SaveTarget& target) {
  const std::string prefix = versionPrefix(target);
  std::vector<unsigned long> numbers;
  for (const std::string& name : namesInDirectory(target)) {
    if (const std::optional<unsigned long> number = versionNumber(name, prefix))
      numbers.push_back(*number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::vector<std::string> numberedVersionsToRemove(const SaveTarget& target) {
  const UniqueFd replaced = openToRead(target.directory(), target.name());
  if (!replaced.valid() || !differingPreviousVersion(target, replaced.get()).valid()) return {};
  return allButNewest(target, KEPT_NUMBERED_VERSIONS - 1);
}

// A version that cannot be removed stays: it is one list more, not one lost.
void keepNumberedVersion(const SaveTarget& target, int replaced) {
  const UniqueFd previous = differingPreviousVersion(target, replaced);
  if (!previous.valid()) return;
  const std::vector<unsigned long> numbers = numberedVersions(target);
  addVersion(target, previous.get(), numbers.empty() ? 1 : numbers.back() + 1);
  for (const std::string& name : allButNewest(target, KEPT_NUMBERED_VERSIONS))
    retryOnInterrupt([&] { return ::unlinkat(target.directory(), name.c_str(), 0); });
}

}  // namespace lexibox
