// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace lexibox {

// A list file could not be opened, read or written. Raised after the file was
// closed; only the menu loop catches it.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lexibox
