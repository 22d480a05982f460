// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <functional>

#include "lists/save_target.h"
#include "lists/temporary_file.h"

namespace lexibox {

// How the previous version is made.
enum class KeepBy {
  HARD_LINK_OR_COPY,  // a hard link where the file system has them, else a copy
  COPY,               // always a copy
};

// Before a save replaces the regular file at `target`, keeps that file as
// NAME~ in its directory, in place of an older one, which is kept as a
// numbered version first when it differs (see numbered_versions.h). The new
// name is made beside it and moved there in one step, so NAME~ always holds a
// whole list. Does nothing when there is no file to keep, or when NAME~
// already is that file. Throws FileError.
void keepPreviousVersion(const SaveTarget& target, KeepBy method = KeepBy::HARD_LINK_OR_COPY);

// A whole copy of the open regular file `source`, made as a temporary file
// beside the target with the permissions `mode` and flushed to disk, which
// `place` then moves to its name (its error number, or 0). Throws FileError
// when the copy fails or `place` does; the temporary is gone afterwards
// unless it was moved.
void copyBeside(const SaveTarget& target, int source, mode_t mode,
                const std::function<int(TemporaryFile&)>& place);

}  // namespace lexibox
