// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lexibox {

// A text file that only this user may read, alone in a directory of its own
// under TMPDIR (or /tmp) that only this user may enter; the directory goes,
// with the file and whatever an editor left beside it, when the object
// does. Throws FileError when it cannot be made.
class PrivateTextFile {
 public:
  // Makes the directory and the file `name` in it (mode 0600), holding `text`,
  // written the one way the program writes a file.
  PrivateTextFile(std::string_view name, std::string_view text);
  ~PrivateTextFile();
  PrivateTextFile(const PrivateTextFile&) = delete;
  PrivateTextFile& operator=(const PrivateTextFile&) = delete;

  const std::string& path() const { return path_; }

  // What the file holds now. Throws FileError.
  std::string read() const;

 private:
  std::string directory_;
  std::string path_;
};

}  // namespace lexibox
