// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexibox::testing {

// A fresh empty directory that is the current directory while the object
// lives; the old current directory comes back and the directory is removed
// when it goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }

  // Creates or replaces `name` with exactly `bytes`.
  static void writeFile(const std::string& name, std::string_view bytes);
  // The bytes of `name`; fails the test when it cannot be read.
  static std::string readFile(const std::string& name);
  // The names in the current directory, sorted, without "." and "..".
  static std::vector<std::string> entries();

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace lexibox::testing
