// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "posix/unique_fd.h"

namespace lexibox {

// The file that a save replaces: its directory, held open, and its name in
// it. Everything a save does afterwards is relative to that directory, so
// that no link or directory swapped in meanwhile can lead the write elsewhere.
class SaveTarget {
 public:
  // Where a save of `path` goes: that name itself, or, when it is a symbolic
  // link, the file the link (or chain of links) leads to, so that the new
  // file replaces that one in its own directory and the link stays. Throws
  // FileError, naming why, when the file there is not a regular file, when a
  // link leads nowhere or into a loop, and when a link in a shared sticky
  // directory belongs neither to this user nor to the directory's owner.
  static SaveTarget resolve(const std::string& path);

  int directory() const { return directory_.get(); }  // opened with O_PATH
  const std::string& name() const { return name_; }
  // The regular file there now, if there is one.
  const std::optional<struct stat>& existing() const { return existing_; }

 private:
  SaveTarget(UniqueFd directory, std::string name, std::optional<struct stat> existing);

  UniqueFd directory_;
  std::string name_;
  std::optional<struct stat> existing_;
};

// Makes the directory `path` the current one, reached one name at a time
// (from the current directory, or from the root when it is absolute) by the
// rule resolve() applies to links, every name of the path included: so a
// directory of lists named through a link another user planted in a shared
// directory is refused as a list's own name would be. Throws FileError.
void enterDirectoryByLinkRule(const std::string& path);

// The name under which the file that a save replaced is kept: NAME~.
std::string previousVersionName(const SaveTarget& target);

// The names in the target's directory, in the order it gives them; none when
// it cannot be read (what is looked for there is then not found).
std::vector<std::string> namesInDirectory(const SaveTarget& target);

}  // namespace lexibox
