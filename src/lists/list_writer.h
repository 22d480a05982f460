// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "lists/save_target.h"
#include "lists/vocab_list.h"

namespace lexibox {

// The bytes of the list file for `list`: the comment line, then one line of
// two double-quoted fields per pair, every line ending in CR LF.
std::string listFileBytes(const VocabList& list);

// Whether a replaced file is kept as NAME~ beside the new one.
enum class KeepPrevious { YES, NO };

// Makes the target hold exactly `bytes`, the one way the program writes a
// file. The bytes go to a new temporary file beside it, which replaces the
// old file only once it is completely written and flushed to disk; with
// KeepPrevious::YES the old file is kept as NAME~ first. On any failure the
// temporary is removed, the old file is left as it was, and FileError is
// thrown with the reason.
void replaceFile(const SaveTarget& target, std::string_view bytes, KeepPrevious keep);

// replaceFile of the target `fileName` resolves to (a symbolic link stays,
// and the file it leads to is replaced in that file's directory), keeping
// the previous version.
void replaceFileContents(const std::string& fileName, std::string_view bytes);

}  // namespace lexibox
