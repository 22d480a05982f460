// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>

#include "lists/save_target.h"
#include "posix/unique_fd.h"

namespace lexibox {

// How long a temporary file that nobody holds locked stays untouched: far
// longer than any save takes, so that a writer whose lock the system cannot
// show (a file system that locks only locally) is not robbed of its file.
constexpr std::chrono::minutes STALE_TEMPORARY_AGE{5};

// A new file that is to take the place of the target, beside it, named
// ".NAME.<pid>.<random>.tmp" after its target and the process that made it
// (the pid is for people reading a listing; nothing relies on it), created
// readable and writable by its owner only. While the object lives the file
// carries an exclusive lock of its open file description, which tells every
// other save that its writer is at work. The file is removed when the object
// goes, unless it has been moved to its target.
class TemporaryFile {
 public:
  // Creates and locks the file. Throws FileError when it cannot be created.
  explicit TemporaryFile(const SaveTarget& target);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_.get(); }
  // Closes the file for writing; the system's error number when it reports a
  // failure, else 0. The lock stays until the object goes.
  int close();
  // Moves the closed file over `name` in the target's directory in one step,
  // replacing what is there; the error number on failure, else 0.
  int moveTo(const std::string& name);
  // The same to a name that nothing holds yet: EEXIST when one does.
  int moveToNewName(const std::string& name);

 private:
  UniqueFd directory_;  // the target's directory, its own descriptor of it
  std::string name_;    // the temporary file's name in it
  UniqueFd fd_;
  UniqueFd lock_;  // a second descriptor of the same open file: holds the lock past close()
  bool moved_ = false;
};

// A name of the temporary form for the target, with a new random part; the
// caller makes the file with O_EXCL (or link) and tries again on EEXIST.
std::string temporaryName(const SaveTarget& target);

// Removes the temporary files of the target that are left over from saves
// that ended before their end (killed, or cut off by a power cut): those
// that nobody holds a lock on (or whose lock cannot be asked about) and that
// are older than STALE_TEMPORARY_AGE or stamped further than that ahead of
// the clock.
// Another save of the same list, in this process's pid namespace or not, on
// this machine or another one sharing the directory, keeps its file locked.
void removeStaleTemporaries(const SaveTarget& target);

// Takes a lock of the open file description `fd` on the whole file, shared
// or exclusive, without waiting; false when it is held otherwise or the file
// system has no such locks.
bool lockWholeFile(int fd, bool exclusive);

}  // namespace lexibox
