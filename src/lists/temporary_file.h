// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <string>

namespace lexibox {

// A new file that is to take the place of `target` in `directory`, named
// ".TARGET.<pid>.<random>.tmp" after its target and the process that made it,
// created readable and writable by its owner only. The file is removed when
// the object goes, unless it has been moved to its target.
class TemporaryFile {
 public:
  // Creates the file. Throws FileError when it cannot be created.
  TemporaryFile(const std::string& directory, const std::string& target);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  // Closes the file; false when the system reports a failure.
  bool close();
  // Moves the closed file to its target in one step; false on failure.
  bool moveToTarget();

 private:
  std::string path_;        // the temporary file, beside its target
  std::string targetPath_;  // the file it is to replace
  int fd_ = -1;
  bool moved_ = false;
};

// Removes the temporary files that were left beside `target` in `directory`
// by processes that no longer exist (killed, or stopped by a power cut). A
// file of a process that still runs, another instance saving the same list,
// is never touched.
void removeStaleTemporaries(const std::string& directory, const std::string& target);

}  // namespace lexibox
