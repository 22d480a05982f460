// SPDX-License-Identifier: MIT
#include "lists/shared_directory.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "lists/file_error.h"
#include "lists/numbered_versions.h"
#include "posix/retry.h"

namespace lexibox {
namespace {

constexpr const char* ANOTHER_USERS =
    "belongs to another user, and in this shared directory only its owner may replace it: save "
    "under another name";
constexpr const char* ANOTHER_USERS_REMOVE =
    "belongs to another user, and in this shared directory only its owner may remove it: save "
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

struct stat directoryStatus(int directory) {
  struct stat status {};
  if (::fstat(directory, &status) != 0)
    throw systemFileError("cannot examine the directory", errno);
  return status;
}

bool forbiddenIn(int directory, const struct stat& file) {
  return stickyBitForbids(directoryStatus(directory), file);
}

// Whether the sticky bit keeps this process from replacing or removing the
// entry `name` beside the target; false when there is none.
bool forbiddenAt(const SaveTarget& target, const std::string& name) {
  struct stat status {};
  return retryOnInterrupt([&] {
           return ::fstatat(target.directory(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW);
         }) == 0 &&
         forbiddenIn(target.directory(), status);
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
  // Without the sticky bit nothing is forbidden, and finding the versions a
  // save would remove reads two lists.
  if (keep == KeepPrevious::NO || (directoryStatus(target.directory()).st_mode & S_ISVTX) == 0)
    return;
  const std::string kept = previousVersionName(target);
  if (forbiddenAt(target, kept))
    throw FileError("its previous version " + kept + " " + ANOTHER_USERS);
  for (const std::string& earlier : numberedVersionsToRemove(target)) {
    if (forbiddenAt(target, earlier)) {
      throw FileError("its earlier version " + earlier + ", which the save would remove, " +
                      ANOTHER_USERS_REMOVE);
    }
  }
}

void checkMayKeep(const SaveTarget& target, const struct stat& file) {
  if (forbiddenIn(target.directory(), file)) throw FileError(ANOTHER_USERS);
}

}  // namespace lexibox
