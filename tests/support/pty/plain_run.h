// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexibox::e2e {

// What a program run without a terminal left behind.
struct PlainRunResult {
  std::optional<int> waitStatus;  // nothing when it had to be killed at the timeout
  std::string standardOutput;
  std::string standardError;

  // The exit status when the program ended by itself.
  std::optional<int> exitCode() const;
};

// Runs `command` in `directory` with standard input read from `input`,
// standard output and error captured in pipes and no controlling terminal;
// kills it after `timeout`.
PlainRunResult runWithoutTerminal(const std::vector<std::string>& command,
                                  const std::filesystem::path& directory,
                                  const std::filesystem::path& input = "/dev/null",
                                  std::chrono::milliseconds timeout = std::chrono::seconds{5});

}  // namespace lexibox::e2e
