// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "lists/vocab_list.h"

namespace lexibox {

// The bytes of the list file for `list`: the comment line, then one line of
// two double-quoted fields per pair, every line ending in CR LF.
std::string listFileBytes(const VocabList& list);

// Makes `fileName` (in the current directory) hold exactly `bytes`. The bytes
// go to a new temporary file beside it, which replaces the old file only once
// it is completely written and flushed to disk; the old file is kept as
// FILE~ first. A symbolic link stays, and the file it leads to is replaced in
// that file's directory. On any failure the temporary is removed, the old
// file is left as it was, and FileError is thrown.
void replaceFileContents(const std::string& fileName, std::string_view bytes);

}  // namespace lexibox
