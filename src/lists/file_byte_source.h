// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "lists/byte_source.h"

namespace lexibox {

// The most a list file may hold. The largest list the program writes takes
// about 33 MB (500 pairs of two 32,767-byte texts and a comment as long); the
// rest leaves room for files padded with bytes 0. Anything larger is no list.
inline constexpr std::size_t MAX_LIST_FILE_BYTES = std::size_t{64} << 20;

// The bytes of a regular file, read straight from its descriptor, never more
// than MAX_LIST_FILE_BYTES of them. The file is
// closed by close() or, at the latest, when the source goes.
class FileByteSource final : public ByteSource {
 public:
  // Opens `fileName` for reading. Throws FileError, with nothing left open,
  // when it cannot be opened, is no regular file or is larger than a list
  // file may be.
  explicit FileByteSource(const std::string& fileName);
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  // Reads the next bytes of the file. Throws FileError on a read error, and
  // once the file, growing while it is read, has passed the bound.
  std::size_t read(char* buffer, std::size_t capacity) override;
  // The file's size when it was opened.
  std::size_t sizeHint() const override { return size_; }
  // Closes the file. Throws FileError when the system reports a failure.
  void close();

 private:
  int fd_ = -1;
  std::size_t size_ = 0;
  std::size_t bytesRead_ = 0;  // all that read() has handed out so far
};

}  // namespace lexibox
