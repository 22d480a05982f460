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
  // Moves the closed file to `path` in one step, replacing what is there;
  // false on failure.
  bool moveTo(const std::string& path);

 private:
  std::string path_;  // the temporary file, beside its target
  int fd_ = -1;
  bool moved_ = false;
};

// A free name for a temporary file of `target` in `directory`, of the same
// form as those TemporaryFile makes, for a file that is made there otherwise
// (a hard link). Nothing is created.
std::string temporaryName(const std::string& directory, const std::string& target);

// Removes the temporary files that were left beside `target` in `directory`
// by processes that no longer exist (killed, or stopped by a power cut). A
// file of a process that still runs, another instance saving the same list,
// is never touched.
void removeStaleTemporaries(const std::string& directory, const std::string& target);

}  // namespace lexibox
