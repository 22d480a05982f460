// SPDX-License-Identifier: MIT
#include "lists/shared_directory.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "lists/file_error.h"
#include "posix/retry.h"

namespace lexibox {
namespace {

constexpr const char* ANOTHER_USERS =
    "belongs to another user, and in this shared directory only its owner may replace it: save "
    "under another name";

// Whether this process may act as the owner of any file: root, as a rule.
// The kernel is asked, since root may have given that power up and another
// user may have been given it.
bool mayActAsAnyOwner() {
  __user_cap_header_struct header{};
  header.version = _LINUX_CAPABILITY_VERSION_3;
  header.pid = 0;
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (::syscall(SYS_capget, &header, data) != 0) return ::geteuid() == 0;
  return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

bool forbiddenIn(int directory, const struct stat& file) {
  struct stat status {};
  if (::fstat(directory, &status) != 0)
    throw systemFileError("cannot examine the directory", errno);
  return stickyBitForbids(status, file);
}

}  // namespace

bool stickyBitForbids(const struct stat& directory, const struct stat& file) {
  if ((directory.st_mode & S_ISVTX) == 0) return false;
  const uid_t self = ::geteuid();
  if (file.st_uid == self || directory.st_uid == self) return false;
  return !mayActAsAnyOwner();
}

void checkMayReplace(const SaveTarget& target, KeepPrevious keep) {
  if (!target.existing()) return;
  checkMayKeep(target, *target.existing());
  if (keep == KeepPrevious::NO) return;
  const std::string kept = previousVersionName(target);
  struct stat status {};
  if (retryOnInterrupt([&] {
        return ::fstatat(target.directory(), kept.c_str(), &status, AT_SYMLINK_NOFOLLOW);
      }) == 0 &&
      forbiddenIn(target.directory(), status))
    throw FileError("its previous version " + kept + " " + ANOTHER_USERS);
}

void checkMayKeep(const SaveTarget& target, const struct stat& file) {
  if (forbiddenIn(target.directory(), file)) throw FileError(ANOTHER_USERS);
}

}  // namespace lexibox
