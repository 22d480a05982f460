// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace lexibox::test_support {

// A small tmpfs of the test's own mounted on `where` while the object lives;
// only root may mount one, so a test checks mounted() and skips with
// failure() as its reason.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::filesystem::path& where, std::size_t kilobytes = 64);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& failure() const { return failure_; }
  // Mounts it again read-only; false when the system refuses.
  bool makeReadOnly();

 private:
  std::filesystem::path where_;
  std::string size_;  // the mount's size option
  bool mounted_ = false;
  std::string failure_;
};

// Fills the file system of `path` with the file `path` until not one more
// byte fits.
void fillUp(const std::filesystem::path& path);

}  // namespace lexibox::test_support
