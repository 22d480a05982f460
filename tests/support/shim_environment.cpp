// SPDX-License-Identifier: MIT
#include "support/shim_environment.h"

#include <cstdlib>

namespace lexibox::test_support {

// Builds the variables as name and value pairs, which shellAssignments turns into a prefix for a
// shell command. The two optional ones are added only when their argument is not empty.
Environment shimEnvironment(const std::string& shim, const std::filesystem::path& directory,
                            const std::filesystem::path& log, const std::string& fail) {
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  // Options already set go first, joined by a colon: a=1 becomes a=1:verify_asan_link_order=0. An
  // unset or empty variable adds no stray colon.
  std::string options =
      sanitizer != nullptr && *sanitizer != '\0' ? sanitizer + std::string(":") : "";
  Environment environment{{"LD_PRELOAD", shim},
                          {"LEXIBOX_SHIM_DIR", directory.string()},
                          {"ASAN_OPTIONS", options + "verify_asan_link_order=0"}};
  if (!log.empty()) environment.emplace_back("LEXIBOX_SHIM_LOG", log.string());
  if (!fail.empty()) environment.emplace_back("LEXIBOX_SHIM_FAIL", fail);
  return environment;
}

std::string shellAssignments(const Environment& environment) {
  std::string line;
  // Single quotes keep spaces and dollar signs literal; the closing space parts the last
  // assignment from the command.
  for (const auto& [name, value] : environment) line += name + "='" + value + "' ";
  return line;
}

}  // namespace lexibox::test_support
