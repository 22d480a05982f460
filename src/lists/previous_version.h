// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "lists/save_target.h"

namespace lexibox {

// How the previous version is made.
enum class KeepBy {
  HARD_LINK_OR_COPY,  // a hard link where the file system has them, else a copy
  COPY,               // always a copy
};

// The name under which the list that a save replaced is kept: TARGET~.
std::string previousVersionPath(const SaveTarget& target);

// Before a save replaces the list file at `target`, keeps that file as
// TARGET~ in its directory, in place of an older one. The new name is made
// beside it and moved there in one step, so TARGET~ always holds a whole
// list. Does nothing when there is no regular file to keep. Throws FileError.
void keepPreviousVersion(const SaveTarget& target, KeepBy method = KeepBy::HARD_LINK_OR_COPY);

}  // namespace lexibox
