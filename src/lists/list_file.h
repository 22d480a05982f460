// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "lists/vocab_list.h"

namespace lexibox {

// Writes the comment line and pairs 1 to wordCount to `fileName`, replacing
// the file only once everything is safely written. Throws FileError.
void saveList(const std::string& fileName, const VocabList& list);

// Returns the first line of `fileName`. Throws FileError.
std::string readListComment(const std::string& fileName);

// Reads `fileName` into `list` (comment, pairs, wordCount); the list changes
// only when the whole file was read. Throws FileError.
void loadList(const std::string& fileName, VocabList& list);

}  // namespace lexibox
