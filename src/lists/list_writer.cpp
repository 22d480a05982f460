#include "lists/list_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "lists/file_error.h"
#include "posix/write_all.h"
#include "text/control_bytes.h"

namespace lexibox {
namespace {

constexpr std::string_view LINE_END = "\r\n";
constexpr int TEMPORARY_NAME_TRIES = 100;

void appendPairLine(std::string& bytes, const std::string& word, const std::string& definition) {
  bytes += QUOTE;
  bytes += word;
  bytes += QUOTE;
  bytes += COMMA;
  bytes += QUOTE;
  bytes += definition;
  bytes += QUOTE;
  bytes += LINE_END;
}

// Creates a fresh hidden file in the current directory; returns its
// descriptor and sets `name`. Its name never ends in the list suffix, so a listing
// made meanwhile does not show it.
int createTemporary(std::string& name) {
  std::random_device random;
  for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
    name = std::string(".lexibox-save-") + suffix + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) throw FileError("cannot create a temporary list file");
  }
  throw FileError("no free name for a temporary list file");
}

// A replaced file keeps the permissions it had.
bool copyMode(int fd, const std::string& fileName) {
  struct stat old {};
  if (::stat(fileName.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the rename itself durable. The new file is already in place and
// visible by then, so a failure here is no failure of the save.
void syncCurrentDirectory() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A file that could not be opened for writing is not replaced either, though
// the directory would allow the rename.
void checkWritable(const std::string& fileName) {
  if (::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    throw FileError("the list file may not be written");
  }
}

}  // namespace

std::string listFileBytes(const VocabList& list) {
  std::size_t size = list.comment.size() + LINE_END.size();
  for (int i = 1; i <= list.wordCount; ++i) {
    size += list.words.at(i).size() + list.definitions.at(i).size() + 5 + LINE_END.size();
  }
  std::string bytes;
  bytes.reserve(size);
  bytes += list.comment;
  bytes += LINE_END;
  for (int i = 1; i <= list.wordCount; ++i)
    appendPairLine(bytes, list.words.at(i), list.definitions.at(i));
  return bytes;
}

void replaceFileContents(const std::string& fileName, std::string_view bytes) {
  checkWritable(fileName);
  std::string temporary;
  const int fd = createTemporary(temporary);
  bool written = writeAll(fd, bytes) && copyMode(fd, fileName) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temporary.c_str(), fileName.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw FileError("cannot write the list file");
  }
  syncCurrentDirectory();
}

}  // namespace lexibox
