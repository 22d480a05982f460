// SPDX-License-Identifier: MIT
#include "lists/save_target.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "lists/file_error.h"

namespace lexibox {

// A dangling link would otherwise have its target created somewhere the user
// may not expect, and a loop has no target at all: both are file errors.
SaveTarget resolveSaveTarget(const std::string& fileName) {
  struct stat status {};
  if (::lstat(fileName.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {".", fileName};
  const std::unique_ptr<char, decltype(&::free)> resolved(::realpath(fileName.c_str(), nullptr),
                                                          &::free);
  if (!resolved) throw FileError("the link leads to no file");
  const std::filesystem::path path(resolved.get());
  return {path.parent_path().string(), path.filename().string()};
}

}  // namespace lexibox
