// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lists/save_target.h"

namespace lexibox {

// How many numbered versions of a list its saves leave, the newest ones.
inline constexpr std::size_t KEPT_NUMBERED_VERSIONS = 9;

// NAME.~N~, the target's numbered version N, named as GNU tools name their
// numbered backups.
std::string numberedVersionName(const SaveTarget& target, unsigned long number);

// The numbers of the target's numbered versions in its directory, lowest
// first.
std::vector<unsigned long> numberedVersions(const SaveTarget& target);

// The numbered versions that a save replacing the file at the target's name
// would remove: none when it keeps no new one (NAME~ holds the bytes of the
// file it is to give way to, or there is no NAME~), else all but the
// KEPT_NUMBERED_VERSIONS - 1 newest. Throws FileError.
std::vector<std::string> numberedVersionsToRemove(const SaveTarget& target);

// Before NAME~ gives way to the file at the target's name, held open as
// `replaced`: keeps NAME~ as the next numbered version, one past the newest,
// when its bytes differ from that file's, then removes all but the
// KEPT_NUMBERED_VERSIONS newest. The version is made under its own name in one
// step (a hard link, or a whole copy moved there), never over a name in use:
// a number another save took meanwhile is passed over for the next one.
// Throws FileError when NAME~ cannot be kept.
void keepNumberedVersion(const SaveTarget& target, int replaced);

}  // namespace lexibox
