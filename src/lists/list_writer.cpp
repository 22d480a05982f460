// SPDX-License-Identifier: MIT
#include "lists/list_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "lists/file_error.h"
#include "lists/previous_version.h"
#include "lists/save_target.h"
#include "lists/shared_directory.h"
#include "lists/temporary_file.h"
#include "posix/ending_signals.h"
#include "posix/retry.h"
#include "posix/unique_fd.h"
#include "posix/write_all.h"
#include "text/control_bytes.h"

namespace lexibox {
namespace {

constexpr std::string_view LINE_END = "\r\n";
// How much of a file is held before it goes to the disk: pieces this large
// cost few writes, and the file is never more than this in memory.
constexpr std::size_t WRITE_BUFFER_BYTES = 64 * 1024;

void writePairLine(ByteSink& sink, std::string_view word, std::string_view definition) {
  const std::string_view quote(&QUOTE, 1);
  sink.write(quote);
  sink.write(word);
  const char between[] = {QUOTE, COMMA, QUOTE};
  sink.write(std::string_view(between, sizeof between));
  sink.write(definition);
  sink.write(quote);
  sink.write(LINE_END);
}

// A write of the temporary that failed, with the system's error number; it
// leaves the writer at once and is reported as the save's failure.
struct WriteFailed {
  int error;
};

// The temporary file's bytes, gathered into pieces of WRITE_BUFFER_BYTES; a
// piece larger than the room left goes out after what is held, unbuffered
// when it alone would fill the buffer.
class TemporarySink final : public ByteSink {
 public:
  explicit TemporarySink(int fd) : fd_(fd) { held_.reserve(WRITE_BUFFER_BYTES); }

  void write(std::string_view bytes) override {
    if (held_.size() + bytes.size() > WRITE_BUFFER_BYTES) flush();
    if (bytes.size() >= WRITE_BUFFER_BYTES) {
      writeOut(bytes);
    } else {
      held_ += bytes;
    }
  }
  void flush() {
    writeOut(held_);
    held_.clear();
  }

 private:
  void writeOut(std::string_view bytes) const {
    errno = EIO;  // what a write that takes nothing and says nothing reports
    if (!writeAll(fd_, bytes)) throw WriteFailed{errno};
  }

  int fd_;
  std::string held_;
};

// The process's umask, read without changing it: setting it to read it back
// would, for a moment, let a file made by another thread get all permissions.
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// The mode the new file is to have: a replaced file keeps the permissions it
// had, a new one gets those the umask leaves. The temporary file takes it
// before its first byte, so that it is never readable by more than the final
// file.
mode_t finalMode(const SaveTarget& target) {
  if (target.existing()) return target.existing()->st_mode & 07777;
  return 0666 & ~currentUmask();
}

// Makes the rename itself durable. The new file is already in place and
// visible by then, so a failure here is no failure of the save.
void syncDirectory(const SaveTarget& target) {
  const UniqueFd fd(retryOnInterrupt(
      [&] { return ::openat(target.directory(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  if (fd.valid()) retryOnInterrupt([&] { return ::fsync(fd.get()); });
}

// A file that could not be opened for writing is not replaced either, though
// the directory would allow the rename.
void checkWritable(const SaveTarget& target) {
  if (target.existing() && retryOnInterrupt([&] {
                             return ::faccessat(target.directory(), target.name().c_str(), W_OK,
                                                AT_EACCESS);
                           }) != 0)
    throw systemFileError("may not be written", errno);
}

// Writes, flushes to disk and closes the temporary; the error number of the
// first step that failed, else 0. Any other failure of the writer leaves at
// once, and the temporary goes with it.
int writeTemporary(TemporaryFile& temporary, mode_t mode, const ByteWriter& write) {
  int error = 0;
  if (retryOnInterrupt([&] { return ::fchmod(temporary.fd(), mode); }) != 0) {
    error = errno;
  } else {
    try {
      TemporarySink sink(temporary.fd());
      write(sink);
      sink.flush();
    } catch (const WriteFailed& failed) {
      error = failed.error;
    }
  }
  if (error == 0 && retryOnInterrupt([&] { return ::fsync(temporary.fd()); }) != 0) error = errno;
  const int closed = temporary.close();
  return error != 0 ? error : closed;
}

}  // namespace

void writeListFile(const VocabList& list, ByteSink& sink) {
  sink.write(list.comment);
  sink.write(LINE_END);
  for (int i = 1; i <= list.wordCount; ++i) writePairLine(sink, list.word(i), list.definition(i));
}

std::string listFileBytes(const VocabList& list) {
  StringSink sink;
  writeListFile(list, sink);
  return sink.take();
}

// The terminating signals are held back from before the temporary file exists
// until it has replaced the file (or is gone again), so that such a signal
// ends the program with the old or the new file in place and nothing beside it.
void replaceFile(const SaveTarget& target, const ByteWriter& write, KeepPrevious keep) {
  checkWritable(target);
  checkMayReplace(target, keep);
  removeStaleTemporaries(target);
  const mode_t mode = finalMode(target);
  EndingSignalsBlocked blocked;
  TemporaryFile temporary(target);
  if (const int error = writeTemporary(temporary, mode, write); error != 0)
    throw systemFileError("cannot be written", error);
  if (keep == KeepPrevious::YES) keepPreviousVersion(target);
  if (const int error = temporary.moveTo(target.name()); error != 0)
    throw systemFileError("cannot be put in place", error);
  syncDirectory(target);
}

void replaceFile(const SaveTarget& target, std::string_view bytes, KeepPrevious keep) {
  replaceFile(
      target, [bytes](ByteSink& sink) { sink.write(bytes); }, keep);
}

void replaceFileContents(const std::string& fileName, const ByteWriter& write) {
  replaceFile(SaveTarget::resolve(fileName), write, KeepPrevious::YES);
}

void replaceFileContents(const std::string& fileName, std::string_view bytes) {
  replaceFile(SaveTarget::resolve(fileName), bytes, KeepPrevious::YES);
}

}  // namespace lexibox
