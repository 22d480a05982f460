// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

namespace lexibox {

// Whether two stat results are of one file: the same inode on the same device.
inline bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace lexibox
