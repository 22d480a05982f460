// SPDX-License-Identifier: MIT
#include "support/pty/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace lexibox::e2e {

// Moves whole files in binary mode, so that line ends and NUL bytes pass unchanged.
std::string readBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  // On failure ASSERT_TRUE returns from the function, which therefore must be void.
  ASSERT_TRUE(file.good()) << "cannot write " << path;
}

}  // namespace lexibox::e2e
