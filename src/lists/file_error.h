// SPDX-License-Identifier: MIT
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

namespace lexibox {

// A list file could not be opened, read or written. Raised after the file was
// closed; only the menu loop catches it. Its text ends with the reason, for
// the command line; the dialogues show their own fixed message instead.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The failure of `doing` for the reason the system gave as `error`.
inline FileError systemFileError(const std::string& doing, int error) {
  return FileError(doing + ": " + std::strerror(error));
}

}  // namespace lexibox
