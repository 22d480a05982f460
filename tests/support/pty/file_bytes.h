// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace lexibox::e2e {

// The bytes of the file at `path`; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& path);

// Creates or replaces the file at `path` with exactly `bytes`; fails the
// running test when it cannot.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace lexibox::e2e
