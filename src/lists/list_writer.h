// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lists/byte_sink.h"
#include "lists/save_target.h"
#include "lists/vocab_list.h"

namespace lexibox {

// Writes the bytes of the list file for `list` to `sink` as each line is
// made: the comment line, then one line of two double-quoted fields per pair,
// every line ending in CR LF.
void writeListFile(const VocabList& list, ByteSink& sink);

// The bytes writeListFile makes, all at once.
std::string listFileBytes(const VocabList& list);

// Makes a file's bytes, writing them to the sink it is given as it goes.
using ByteWriter = std::function<void(ByteSink&)>;

// Whether a replaced file is kept as NAME~ beside the new one.
enum class KeepPrevious { YES, NO };

// Makes the target hold exactly the bytes `write` gives its sink, the one way
// the program writes a file. The bytes go to a new temporary file beside it
// as they are made, through a buffer of a fixed size, so that no file is ever
// whole in memory; the temporary replaces the old file only once it is
// completely written and flushed to disk; with KeepPrevious::YES the old
// file is kept as NAME~ first. On any failure (the writer's own too) the
// temporary is removed, the old file is left as it was, and FileError is
// thrown with the reason.
void replaceFile(const SaveTarget& target, const ByteWriter& write, KeepPrevious keep);

// replaceFile with bytes already made.
void replaceFile(const SaveTarget& target, std::string_view bytes, KeepPrevious keep);

// replaceFile of the target `fileName` resolves to (a symbolic link stays,
// and the file it leads to is replaced in that file's directory), keeping
// the previous version.
void replaceFileContents(const std::string& fileName, const ByteWriter& write);
void replaceFileContents(const std::string& fileName, std::string_view bytes);

}  // namespace lexibox
