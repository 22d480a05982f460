#include "vocab/list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "vocab/file_error.h"
#include "vocab/list_reader.h"
#include "vocab/list_writer.h"

namespace lexibox {
namespace {

constexpr std::size_t FIRST_READ_BYTES = 4096;

// List files live in the current directory: a name that would reach into
// another directory, or that the system cannot pass on, is refused before
// anything is opened.
void checkFileName(const std::string& fileName) {
  if (fileName.find('/') != std::string::npos || fileName.find('\0') != std::string::npos) {
    throw FileError("not a file name of the current directory");
  }
}

// Opens a regular file for reading. Without O_NONBLOCK a FIFO named like a
// list file would block the open forever.
int openForReading(const std::string& fileName) {
  checkFileName(fileName);
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw FileError("cannot open the list file");
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw FileError("not a regular file");
  }
  return fd;
}

// Appends up to `count` bytes; false on a read error. Sets `atEnd` at the end
// of the file.
bool readMore(int fd, std::string& buffer, std::size_t count, bool& atEnd) {
  const std::size_t start = buffer.size();
  buffer.resize(start + count);
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t got = ::read(fd, buffer.data() + start + filled, count - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    if (got == 0) {
      atEnd = true;
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  buffer.resize(start + filled);
  return filled == count || atEnd;
}

std::string readWholeFile(const std::string& fileName) {
  const int fd = openForReading(fileName);
  struct stat status {};
  ::fstat(fd, &status);
  std::string bytes;
  bool atEnd = false;
  // One byte more than the size, so that a file that has not grown is read
  // to its end in one pass.
  std::size_t chunk = static_cast<std::size_t>(status.st_size) + 1;
  while (!atEnd) {
    if (!readMore(fd, bytes, chunk, atEnd)) {
      ::close(fd);
      throw FileError("cannot read the list file");
    }
    chunk = FIRST_READ_BYTES;
  }
  ::close(fd);
  return bytes;
}

}  // namespace

void saveList(const std::string& fileName, const VocabList& list) {
  checkFileName(fileName);
  replaceFileContents(fileName, listFileBytes(list));
}

std::string readListComment(const std::string& fileName) {
  const int fd = openForReading(fileName);
  std::string bytes;
  bool atEnd = false;
  // Only as much of the file is read as the first line needs.
  for (std::size_t chunk = FIRST_READ_BYTES;; chunk *= 2) {
    if (!readMore(fd, bytes, chunk, atEnd)) break;
    try {
      std::string comment = ListReader(bytes, !atEnd).readLine();
      ::close(fd);
      return comment;
    } catch (const NeedMoreData&) {
    } catch (const FileError&) {
      break;
    }
  }
  ::close(fd);
  throw FileError("cannot read the comment line");
}

void loadList(const std::string& fileName, VocabList& list) {
  ListContents contents = parseList(readWholeFile(fileName), MAX_WORDS);
  list.comment = std::move(contents.comment);
  int position = 0;
  for (auto& [word, definition] : contents.pairs) {
    ++position;
    list.words[position] = std::move(word);
    list.definitions[position] = std::move(definition);
  }
  list.wordCount = position;
}

}  // namespace lexibox
