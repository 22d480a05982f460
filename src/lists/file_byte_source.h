#pragma once

#include <cstddef>
#include <string>

#include "lists/byte_source.h"

namespace lexibox {

// The bytes of a regular file, read straight from its descriptor. The file is
// closed by close() or, at the latest, when the source goes.
class FileByteSource final : public ByteSource {
 public:
  // Opens `fileName` for reading. Throws FileError, with nothing left open,
  // when it cannot be opened or is no regular file.
  explicit FileByteSource(const std::string& fileName);
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  // Reads the next bytes of the file. Throws FileError on a read error.
  std::size_t read(char* buffer, std::size_t capacity) override;
  // The file's size when it was opened.
  std::size_t sizeHint() const override { return size_; }
  // Closes the file. Throws FileError when the system reports a failure.
  void close();

 private:
  int fd_ = -1;
  std::size_t size_ = 0;
};

}  // namespace lexibox
