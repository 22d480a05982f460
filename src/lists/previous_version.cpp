// SPDX-License-Identifier: MIT
#include "lists/previous_version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "lists/file_error.h"
#include "lists/numbered_versions.h"
#include "lists/same_file.h"
#include "lists/shared_directory.h"
#include "lists/temporary_file.h"
#include "posix/retry.h"
#include "posix/write_all.h"

namespace lexibox {
namespace {

constexpr int LINK_NAME_TRIES = 100;
constexpr std::size_t COPY_CHUNK_BYTES = 64 * 1024;
constexpr const char* CANNOT_KEEP = "cannot keep the previous list";

// NAME~ is already the file about to be replaced (a save cut off between
// keeping it and replacing it, or a link the user made): a second name for it
// would be left over, since renaming a file onto itself does nothing.
bool alreadyKept(const SaveTarget& target, const struct stat& old) {
  struct stat kept {};
  return retryOnInterrupt([&] {
           return ::fstatat(target.directory(), previousVersionName(target).c_str(), &kept,
                            AT_SYMLINK_NOFOLLOW);
         }) == 0 &&
         sameFile(kept, old);
}

// A second name for the old file beside it, or "" when the file system makes
// no hard links (or no more of them), so that a copy must do.
std::string linkAside(const SaveTarget& target) {
  for (int attempt = 0; attempt < LINK_NAME_TRIES; ++attempt) {
    std::string linkName = temporaryName(target);
    if (retryOnInterrupt([&] {
          return ::linkat(target.directory(), target.name().c_str(), target.directory(),
                          linkName.c_str(), 0);
        }) == 0)
      return linkName;
    if (errno != EEXIST) return "";
  }
  return "";
}

// The whole file `from`, read from its start whatever its offset, into `to`.
bool copyBytes(int from, int to) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(COPY_CHUNK_BYTES);
  for (off_t offset = 0;;) {
    const ssize_t got =
        retryOnInterrupt([&] { return ::pread(from, buffer.get(), COPY_CHUNK_BYTES, offset); });
    if (got <= 0) return got == 0;
    errno = EIO;  // what a write that takes nothing and says nothing reports
    if (!writeAll(to, std::string_view(buffer.get(), static_cast<std::size_t>(got)))) return false;
    offset += got;
  }
}

}  // namespace

void copyBeside(const SaveTarget& target, int source, mode_t mode,
                const std::function<int(TemporaryFile&)>& place) {
  TemporaryFile copy(target);
  int error = 0;
  if (retryOnInterrupt([&] { return ::fchmod(copy.fd(), mode); }) != 0 ||
      !copyBytes(source, copy.fd()) || retryOnInterrupt([&] { return ::fsync(copy.fd()); }) != 0)
    error = errno;
  const int closed = copy.close();
  if (error == 0) error = closed;
  if (error == 0) error = place(copy);
  if (error != 0) throw systemFileError(CANNOT_KEEP, error);
}

// The old file is held open, with a shared lock, while its second name
// exists: the lock tells another save that the name is in use although the
// file is old, and the copy reads the file that was examined.
void keepPreviousVersion(const SaveTarget& target, KeepBy method) {
  if (!target.existing()) return;
  const UniqueFd old(retryOnInterrupt([&] {
    return ::openat(target.directory(), target.name().c_str(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }));
  struct stat status {};
  if (!old.valid() || ::fstat(old.get(), &status) != 0)
    throw systemFileError("cannot read the list file to keep it", errno);
  if (!S_ISREG(status.st_mode)) throw FileError("not a regular file");
  if (alreadyKept(target, status)) return;
  checkMayKeep(target, status);
  lockWholeFile(old.get(), false);
  keepNumberedVersion(target, old.get());
  const std::string linkName =
      method == KeepBy::HARD_LINK_OR_COPY ? linkAside(target) : std::string();
  if (linkName.empty()) {
    return copyBeside(target, old.get(), status.st_mode & 07777, [&](TemporaryFile& copy) {
      return copy.moveTo(previousVersionName(target));
    });
  }
  const bool renamed = retryOnInterrupt([&] {
                         return ::renameat(target.directory(), linkName.c_str(), target.directory(),
                                           previousVersionName(target).c_str());
                       }) == 0;
  const int error = errno;
  // Gone after a rename, unless NAME~ became the same file meanwhile.
  retryOnInterrupt([&] { return ::unlinkat(target.directory(), linkName.c_str(), 0); });
  if (!renamed) throw systemFileError(CANNOT_KEEP, error);
}

}  // namespace lexibox
