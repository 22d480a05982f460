// SPDX-License-Identifier: MIT
#include "lists/previous_version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "lists/file_error.h"
#include "lists/temporary_file.h"
#include "posix/write_all.h"

namespace lexibox {
namespace {

constexpr int LINK_NAME_TRIES = 100;
constexpr std::size_t COPY_CHUNK_BYTES = 64 * 1024;

// A second name for the old file beside it; false when the file system makes
// no hard links (or no more of them), so that a copy must do.
bool linkAside(const SaveTarget& target, std::string& linkName) {
  for (int attempt = 0; attempt < LINK_NAME_TRIES; ++attempt) {
    linkName = temporaryName(target.directory, target.name);
    if (::link(target.path().c_str(), linkName.c_str()) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

bool copyBytes(int from, int to) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(COPY_CHUNK_BYTES);
  for (;;) {
    const ssize_t got = ::read(from, buffer.get(), COPY_CHUNK_BYTES);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0;
    if (!writeAll(to, std::string_view(buffer.get(), static_cast<std::size_t>(got)))) return false;
  }
}

// A copy of the old file, with its permissions, as TARGET~.
void copyAside(const SaveTarget& target, mode_t mode) {
  const int source = ::open(target.path().c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) throw FileError("cannot read the list file to keep it");
  TemporaryFile copy(target.directory, target.name);
  bool copied =
      ::fchmod(copy.fd(), mode) == 0 && copyBytes(source, copy.fd()) && ::fsync(copy.fd()) == 0;
  ::close(source);
  copied = copy.close() && copied;
  if (!copied || !copy.moveTo(previousVersionPath(target)))
    throw FileError("cannot keep the previous list");
}

}  // namespace

std::string previousVersionPath(const SaveTarget& target) {
  return target.path() + "~";
}

void keepPreviousVersion(const SaveTarget& target, KeepBy method) {
  struct stat old {};
  if (::stat(target.path().c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  std::string linkName;
  if (method == KeepBy::HARD_LINK_OR_COPY && linkAside(target, linkName)) {
    if (::rename(linkName.c_str(), previousVersionPath(target).c_str()) == 0) return;
    ::unlink(linkName.c_str());
    throw FileError("cannot keep the previous list");
  }
  copyAside(target, old.st_mode & 07777);
}

}  // namespace lexibox
