// SPDX-License-Identifier: MIT
#include "lists/file_byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "lists/file_error.h"
#include "posix/retry.h"

namespace lexibox {

// Without O_NONBLOCK a FIFO named like a list file would block the open
// forever; a regular file ignores the flag.
FileByteSource::FileByteSource(const std::string& fileName)
    : fd_(retryOnInterrupt(
          [&] { return ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); })) {
  if (fd_ < 0) throw systemFileError("cannot open the list file", errno);
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd_);
    throw FileError(S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  }
  size_ = static_cast<std::size_t>(status.st_size);
  // A huge file, sparse ones included, would keep the reader busy for a long
  // time with no way to stop it; its size alone shows it holds no list.
  if (size_ > MAX_LIST_FILE_BYTES) {
    ::close(fd_);
    throw FileError("larger than any list file");
  }
}

FileByteSource::~FileByteSource() {
  if (fd_ >= 0) ::close(fd_);
}

// At most one byte past the bound is asked for: enough to tell a file that
// ends at the bound from one that goes on past it.
std::size_t FileByteSource::read(char* buffer, std::size_t capacity) {
  capacity = std::min(capacity, MAX_LIST_FILE_BYTES + 1 - bytesRead_);
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, capacity);
    if (got >= 0) {
      bytesRead_ += static_cast<std::size_t>(got);
      if (bytesRead_ > MAX_LIST_FILE_BYTES) throw FileError("the file grew past any list file");
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) throw systemFileError("cannot read the list file", errno);
  }
}

// The descriptor is gone after close() whatever it reports, so it is never
// closed twice; an interrupted close has closed it too.
void FileByteSource::close() {
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
    throw systemFileError("cannot close the list file", errno);
}

}  // namespace lexibox
