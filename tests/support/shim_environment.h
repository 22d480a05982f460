// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lexibox::test_support {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The variables that preload the file-system shim at `shim` into a program,
// watching `directory`, logging to `log` (none when empty) and failing calls
// as `fail` says (none when empty). A sanitizer's options already set are
// kept; the shim, built without a sanitizer, is let in before its runtime.
Environment shimEnvironment(const std::string& shim, const std::filesystem::path& directory,
                            const std::filesystem::path& log, const std::string& fail);

// The same variables as assignments to put before a shell command.
std::string shellAssignments(const Environment& environment);

}  // namespace lexibox::test_support
