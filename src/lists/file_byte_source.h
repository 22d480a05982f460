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

// The most text an import reads: more than a list of the longest texts can
// take, however its characters are written. Anything larger is no list, and
// is not read on.
inline constexpr std::size_t MAX_TEXT_INPUT_BYTES = std::size_t{256} << 20;

// The bytes of a file, read straight from its descriptor, never more than a
// bound. The file is closed by close() or, at the latest, when the source goes.
class FileByteSource final : public ByteSource {
 public:
  // Opens the list file `fileName` for reading, at most MAX_LIST_FILE_BYTES.
  // Throws FileError, with nothing left open, when it cannot be opened, is no
  // regular file or is larger than a list file may be.
  explicit FileByteSource(const std::string& fileName);
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  // The text an import reads, at most MAX_TEXT_INPUT_BYTES: the file
  // `fileName` of any kind (a pipe too, which is waited for), or standard
  // input, which stays open when the source goes. Throws FileError with the
  // system's reason.
  static FileByteSource textInput(const std::string& fileName);
  static FileByteSource standardInput();

  // Reads the next bytes. Throws FileError on a read error, and once the
  // input has passed the bound (a list file growing while it is read).
  std::size_t read(char* buffer, std::size_t capacity) override;
  // The file's size when it was opened; 0 when that is not known (a pipe).
  std::size_t sizeHint() const override { return size_; }
  // Goes back to the file's first byte, to read it again through the same
  // descriptor: the same file, whatever has since been renamed over its
  // name. Throws FileError when the file cannot be read from its start.
  void rewind();
  // Closes the file. Throws FileError when the system reports a failure.
  void close();

 private:
  // What a source reads: its bound, and whether its messages name it as a
  // list file (the import's input is named by the command's own message).
  struct Kind {
    std::size_t maxBytes;
    bool listFile;
  };

  FileByteSource(int fd, bool owned, Kind kind);

  int fd_ = -1;
  bool owned_ = true;
  Kind kind_;
  std::size_t size_ = 0;
  std::size_t bytesRead_ = 0;  // all that read() has handed out so far
};

}  // namespace lexibox
