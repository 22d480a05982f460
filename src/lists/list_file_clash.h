// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lists/save_target.h"

namespace lexibox {

// Whether `name` (a file name, without its directory) has the form of a
// list file or of a kept version of one, in any case: NAME.vcb, NAME.vcb~
// or a numbered NAME.vcb.~N~.
bool hasListFileForm(std::string_view name);

// Why text may not be written to `output`, whose target is `target`, or
// nothing when it may: a file of a list's name, whether it exists or not,
// a file reached through links that has one, or a file that is the list
// `listFile` or any list file or kept version beside it or beside the
// target under another name (a hard link). Text there would stand for a
// list that no longer loads, or replace the only copy of an earlier one.
// The reason suggests a text file's name instead.
std::optional<std::string> listFileClash(const SaveTarget& target, const std::string& output,
                                         const std::string& listFile);

}  // namespace lexibox
