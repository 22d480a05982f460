// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lexibox::test_support {

// A fresh empty directory under the system's temporary directory, removed
// with all it holds (read-only subdirectories too) when the object goes.
// Entered (the default), it is the current directory while the object lives
// and the old current directory comes back at the end. Failures throw
// std::runtime_error, which fails the test that meets them.
class ScratchDirectory {
 public:
  enum class Entered { Yes, No };

  explicit ScratchDirectory(Entered entered = Entered::Yes);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }

  // Creates or replaces `name` with exactly `bytes`.
  static void writeFile(const std::string& name, std::string_view bytes);
  // The bytes of `name`.
  static std::string readFile(const std::string& name);
  // The names in the current directory, sorted, without "." and "..".
  static std::vector<std::string> entries();

 private:
  std::string path_;
  std::string previous_;  // empty when not entered
};

// The names in `directory`, without "." and "..".
std::set<std::string> entriesOf(const std::filesystem::path& directory);

}  // namespace lexibox::test_support
