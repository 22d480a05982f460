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
namespace {

// A list file's failures say what failed; the import's input has its own
// name and "cannot be read" in the command's message, so only the reason.
FileError failureOf(bool listFile, const char* doing, int error) {
  if (listFile) return systemFileError(doing, error);
  return FileError(std::strerror(error));
}

// A failed open leaves errno for its report: no call is made on no descriptor.
std::size_t sizeOf(int fd) {
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<std::size_t>(status.st_size);
}

}  // namespace

FileByteSource::FileByteSource(int fd, bool owned, Kind kind)
    : fd_(fd), owned_(owned), kind_(kind), size_(sizeOf(fd)) {}

// Without O_NONBLOCK a FIFO named like a list file would block the open
// forever; a regular file ignores the flag. Once the delegated constructor
// has run, a refusal here runs the destructor, which closes the file.
FileByteSource::FileByteSource(const std::string& fileName)
    : FileByteSource(retryOnInterrupt([&] {
                       return ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
                     }),
                     true, Kind{MAX_LIST_FILE_BYTES, true}) {
  if (fd_ < 0) throw failureOf(true, "cannot open the list file", errno);
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))
    throw FileError(S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  // A huge file, sparse ones included, would keep the reader busy for a long
  // time with no way to stop it; its size alone shows it holds no list.
  if (size_ > MAX_LIST_FILE_BYTES) throw FileError("larger than any list file");
}

// The user named the input, so a pipe or a terminal is read as it is.
FileByteSource FileByteSource::textInput(const std::string& fileName) {
  const int fd = retryOnInterrupt([&] { return ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC); });
  if (fd < 0) throw failureOf(false, "cannot open", errno);
  return FileByteSource(fd, true, Kind{MAX_TEXT_INPUT_BYTES, false});
}

FileByteSource FileByteSource::standardInput() {
  return FileByteSource(STDIN_FILENO, false, Kind{MAX_TEXT_INPUT_BYTES, false});
}

FileByteSource::~FileByteSource() {
  if (fd_ >= 0 && owned_) ::close(fd_);
}

// At most one byte past the bound is asked for: enough to tell an input that
// ends at the bound from one that goes on past it.
std::size_t FileByteSource::read(char* buffer, std::size_t capacity) {
  capacity = std::min(capacity, kind_.maxBytes + 1 - bytesRead_);
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, capacity);
    if (got >= 0) {
      bytesRead_ += static_cast<std::size_t>(got);
      if (bytesRead_ > kind_.maxBytes) {
        throw FileError(kind_.listFile ? "the file grew past any list file"
                                       : "too large for a list");
      }
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) throw failureOf(kind_.listFile, "cannot read the list file", errno);
  }
}

void FileByteSource::rewind() {
  if (::lseek(fd_, 0, SEEK_SET) != 0)
    throw failureOf(kind_.listFile, "cannot read the list file", errno);
  bytesRead_ = 0;
}

// The descriptor is gone after close() whatever it reports, so it is never
// closed twice; an interrupted close has closed it too. Standard input is
// only let go.
void FileByteSource::close() {
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && owned_ && ::close(fd) != 0 && errno != EINTR)
    throw failureOf(kind_.listFile, "cannot close the list file", errno);
}

}  // namespace lexibox
