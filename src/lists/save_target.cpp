// SPDX-License-Identifier: MIT
#include "lists/save_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "lists/file_error.h"
#include "posix/retry.h"

namespace lexibox {
namespace {

// As many links in a row as the kernel follows before it calls it a loop.
constexpr int MAX_LINK_HOPS = 40;

struct SplitPath {
  std::string directory;  // "." when the path has no directory part
  std::string name;
};

SplitPath splitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

UniqueFd openDirectory(int from, const char* path, int flags) {
  UniqueFd fd(retryOnInterrupt(
      [&] { return ::openat(from, path, O_PATH | O_DIRECTORY | O_CLOEXEC | flags); }));
  if (!fd.valid()) throw systemFileError("cannot reach the directory", errno);
  return fd;
}

// Counts a link followed; a chain longer than the kernel follows is a loop.
void countHop(int& hops) {
  if (++hops > MAX_LINK_HOPS) throw FileError(std::strerror(ELOOP));
}

// The rule the kernel applies with fs.protected_symlinks, applied here
// whether or not that setting is on: in a directory that anyone may write
// and only owners may delete from (/tmp), a link is followed only when it
// belongs to this user or to the directory's owner, so that another user
// cannot plant one that leads a save onto a file of this user.
void checkLinkMayBeFollowed(int directory, const struct stat& link) {
  struct stat owner {};
  if (::fstat(directory, &owner) != 0) throw systemFileError("cannot examine the directory", errno);
  const bool shared = (owner.st_mode & S_ISVTX) != 0 && (owner.st_mode & S_IWOTH) != 0;
  if (shared && link.st_uid != ::geteuid() && link.st_uid != owner.st_uid)
    throw FileError("a link another user made in a shared directory");
}

std::string readLink(int directory, const std::string& name) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = retryOnInterrupt(
        [&] { return ::readlinkat(directory, name.c_str(), target.data(), target.size()); });
    if (length < 0) throw systemFileError("cannot read the link", errno);
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// A name that cannot be replaced by a file: the directory itself or its parent.
bool namesADirectory(const std::string& name) {
  return name.empty() || name == "." || name == "..";
}

}  // namespace

SaveTarget::SaveTarget(UniqueFd directory, std::string name, std::optional<struct stat> existing)
    : directory_(std::move(directory)), name_(std::move(name)), existing_(existing) {}

namespace {

// Moves `directory` along the directories of `path` (from the root when it
// is absolute), one name at a time, following each link on the way by the
// same rule as the file's own, so that no link in a shared directory leads
// the save elsewhere, however deep it stands.
void enterDirectories(UniqueFd& directory, const std::string& path, int& hops) {
  if (path.starts_with('/')) directory = openDirectory(AT_FDCWD, "/", 0);
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    struct stat status {};
    if (name != ".." &&
        retryOnInterrupt([&] {
          return ::fstatat(directory.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW);
        }) == 0 &&
        S_ISLNK(status.st_mode)) {
      checkLinkMayBeFollowed(directory.get(), status);
      countHop(hops);
      enterDirectories(directory, readLink(directory.get(), name), hops);
      continue;
    }
    directory = openDirectory(directory.get(), name.c_str(), O_NOFOLLOW);
  }
}

}  // namespace

SaveTarget SaveTarget::resolve(const std::string& path) {
  SplitPath at = splitPath(path);
  int hops = 0;
  bool linkedTo = false;  // whether the name is the end of a link
  UniqueFd directory = openDirectory(AT_FDCWD, ".", 0);
  enterDirectories(directory, at.directory, hops);
  for (;;) {
    if (namesADirectory(at.name)) throw FileError(std::strerror(EISDIR));
    struct stat status {};
    if (retryOnInterrupt([&] {
          return ::fstatat(directory.get(), at.name.c_str(), &status, AT_SYMLINK_NOFOLLOW);
        }) != 0) {
      // A dangling link would have its target created somewhere the user may
      // not expect.
      if (errno == ENOENT && linkedTo) throw FileError("the link leads to no file");
      if (errno != ENOENT) throw systemFileError("cannot examine the file", errno);
      return SaveTarget(std::move(directory), std::move(at.name), std::nullopt);
    }
    if (S_ISREG(status.st_mode))
      return SaveTarget(std::move(directory), std::move(at.name), status);
    if (S_ISDIR(status.st_mode)) throw FileError(std::strerror(EISDIR));
    if (!S_ISLNK(status.st_mode)) throw FileError("not a regular file");
    checkLinkMayBeFollowed(directory.get(), status);
    countHop(hops);
    linkedTo = true;
    SplitPath next = splitPath(readLink(directory.get(), at.name));
    enterDirectories(directory, next.directory, hops);
    at = std::move(next);
  }
}

void enterDirectoryByLinkRule(const std::string& path) {
  int hops = 0;
  UniqueFd directory = openDirectory(AT_FDCWD, ".", 0);
  enterDirectories(directory, path, hops);
  if (::fchdir(directory.get()) != 0) throw FileError(std::strerror(errno));
}

std::string previousVersionName(const SaveTarget& target) {
  return target.name() + "~";
}

std::vector<std::string> namesInDirectory(const SaveTarget& target) {
  std::vector<std::string> names;
  const int listing = retryOnInterrupt(
      [&] { return ::openat(target.directory(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (listing < 0) return names;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return names;
  }
  while (const dirent* entry = ::readdir(entries)) names.emplace_back(entry->d_name);
  ::closedir(entries);
  return names;
}

}  // namespace lexibox
