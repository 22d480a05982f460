// SPDX-License-Identifier: MIT
#include "lists/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <random>
#include <string_view>

#include "lists/file_error.h"
#include "posix/retry.h"

namespace lexibox {
namespace {

constexpr std::string_view TEMPORARY_SUFFIX = ".tmp";
constexpr std::size_t RANDOM_LENGTH = 6;
constexpr int NAME_TRIES = 100;

// The start of every temporary name of `target`: ".NAME.".
std::string temporaryPrefix(const std::string& target) {
  return "." + target + ".";
}

// True for a name of the form PREFIX<digits>.<6 characters>.tmp.
bool isTemporaryName(std::string_view name, std::string_view prefix) {
  const std::size_t tail = 1 + RANDOM_LENGTH + TEMPORARY_SUFFIX.size();
  if (!name.starts_with(prefix) || !name.ends_with(TEMPORARY_SUFFIX)) return false;
  if (name.size() < prefix.size() + 1 + tail) return false;
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - tail);
  if (name[prefix.size() + digits.size()] != '.') return false;
  return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// Old: last changed more than the grace period ago, or stamped more than the
// grace period ahead of this clock, which a machine whose clock runs ahead
// can do in a directory that several machines share; so a file is never kept
// for ever for its time stamp alone.
bool olderThanGrace(const struct stat& status) {
  const std::time_t now = std::time(nullptr);
  const auto age = std::chrono::seconds(now - status.st_mtim.tv_sec);
  return age >= STALE_TEMPORARY_AGE || -age > STALE_TEMPORARY_AGE;
}

// Whether some open file description holds a lock on any part of `fd`'s
// file; nothing when the system cannot say. Asking needs no write access, so
// that a left-over link to a read-only list is judged too.
std::optional<bool> lockedByAnyone(int fd) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  if (retryOnInterrupt([&] { return ::fcntl(fd, F_OFD_GETLK, &probe); }) != 0) return std::nullopt;
  return probe.l_type != F_UNLCK;
}

bool isStale(int directory, const char* name) {
  const UniqueFd fd(retryOnInterrupt([&] {
    return ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }));
  if (!fd.valid()) return false;
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  // Where the lock cannot be asked about, as where the file system keeps
  // locks that other machines cannot see, the time alone decides.
  return olderThanGrace(status) && !lockedByAnyone(fd.get()).value_or(false);
}

}  // namespace

bool lockWholeFile(int fd, bool exclusive) {
  struct flock lock {};
  lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  return retryOnInterrupt([&] { return ::fcntl(fd, F_OFD_SETLK, &lock); }) == 0;
}

std::string temporaryName(const SaveTarget& target) {
  constexpr std::string_view LETTERS =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string name = temporaryPrefix(target.name()) + std::to_string(::getpid()) + ".";
  for (std::size_t i = 0; i < RANDOM_LENGTH; ++i) name += LETTERS[random() % LETTERS.size()];
  return name + std::string(TEMPORARY_SUFFIX);
}

// The lock goes on at once: until then only the file's fresh age keeps other
// saves from taking it for stale. A file system without such locks gets the
// file all the same, and the age alone protects it there.
TemporaryFile::TemporaryFile(const SaveTarget& target)
    : directory_(
          retryOnInterrupt([&] { return ::fcntl(target.directory(), F_DUPFD_CLOEXEC, 0); })) {
  if (!directory_.valid()) throw systemFileError("cannot create a temporary file", errno);
  // The open's error is kept at once: replacing fd_ may close a descriptor,
  // which would change errno.
  int openError = 0;
  for (int attempt = 0; attempt < NAME_TRIES && !fd_.valid(); ++attempt) {
    name_ = temporaryName(target);
    const int fd = retryOnInterrupt([&] {
      return ::openat(directory_.get(), name_.c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
    if (fd < 0) openError = errno;
    fd_ = UniqueFd(fd);
    if (!fd_.valid() && openError != EEXIST) break;
  }
  if (!fd_.valid()) throw systemFileError("cannot create a temporary file", openError);
  lock_ = UniqueFd(retryOnInterrupt([&] { return ::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0); }));
  if (lock_.valid()) lockWholeFile(lock_.get(), true);
}

TemporaryFile::~TemporaryFile() {
  fd_.reset();
  if (!moved_) retryOnInterrupt([&] { return ::unlinkat(directory_.get(), name_.c_str(), 0); });
  lock_.reset();
}

// An interrupted close has closed the descriptor too.
int TemporaryFile::close() {
  if (::close(fd_.release()) == 0 || errno == EINTR) return 0;
  return errno;
}

int TemporaryFile::moveTo(const std::string& name) {
  moved_ = retryOnInterrupt([&] {
             return ::renameat(directory_.get(), name_.c_str(), directory_.get(), name.c_str());
           }) == 0;
  return moved_ ? 0 : errno;
}

int TemporaryFile::moveToNewName(const std::string& name) {
  moved_ = retryOnInterrupt([&] {
             return ::renameat2(directory_.get(), name_.c_str(), directory_.get(), name.c_str(),
                                RENAME_NOREPLACE);
           }) == 0;
  return moved_ ? 0 : errno;
}

void removeStaleTemporaries(const SaveTarget& target) {
  const std::string prefix = temporaryPrefix(target.name());
  for (const std::string& name : namesInDirectory(target)) {
    if (isTemporaryName(name, prefix) && isStale(target.directory(), name.c_str()))
      retryOnInterrupt([&] { return ::unlinkat(target.directory(), name.c_str(), 0); });
  }
}

}  // namespace lexibox
