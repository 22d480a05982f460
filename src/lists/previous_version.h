// SPDX-License-Identifier: MIT
#pragma once

#include "lists/save_target.h"

namespace lexibox {

// How the previous version is made.
enum class KeepBy {
  HARD_LINK_OR_COPY,  // a hard link where the file system has them, else a copy
  COPY,               // always a copy
};

// Before a save replaces the regular file at `target`, keeps that file as
// NAME~ in its directory, in place of an older one. The new name is made
// beside it and moved there in one step, so NAME~ always holds a whole list.
// Does nothing when there is no file to keep, or when NAME~ already is that
// file. Throws FileError.
void keepPreviousVersion(const SaveTarget& target, KeepBy method = KeepBy::HARD_LINK_OR_COPY);

}  // namespace lexibox
