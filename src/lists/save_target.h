// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace lexibox {

// The file that a save replaces, as a directory and a name in it.
struct SaveTarget {
  std::string directory;  // "." for the current directory
  std::string name;       // the file's own name, no directory part
  std::string path() const { return directory + "/" + name; }
};

// Where a save of `fileName` (a name in the current directory) goes: that
// name itself, or, when it is a symbolic link, the file the link leads to, so
// that the new list replaces that file in its own directory and the link
// stays. Throws FileError for a link that leads nowhere or into a loop.
SaveTarget resolveSaveTarget(const std::string& fileName);

}  // namespace lexibox
