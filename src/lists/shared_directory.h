// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include "lists/list_writer.h"
#include "lists/save_target.h"

namespace lexibox {

// Whether the sticky bit of `directory` keeps this process from renaming,
// replacing or removing its entry for `file`: in such a directory only the
// file's owner, the directory's owner and a process allowed to act as the
// owner of any file may.
bool stickyBitForbids(const struct stat& directory, const struct stat& file);

// Refuses, before anything is made for it, a save that the sticky bit of the
// target's directory would stop halfway: the file there, or with
// KeepPrevious::YES its previous version NAME~ or a numbered version the
// save would remove, belongs to another user. The
// new file could not take its place, and a second name made to keep it
// would belong to that user and could be neither moved nor removed. Throws
// FileError, saying why and suggesting another name.
void checkMayReplace(const SaveTarget& target, KeepPrevious keep);

// The same refusal for `file`, the file at the target's name as it was
// opened to be kept: it may have changed since the target was resolved.
void checkMayKeep(const SaveTarget& target, const struct stat& file);

}  // namespace lexibox
