// SPDX-License-Identifier: MIT
#pragma once
// Reading list file bytes held in memory, for tests, fuzz targets and
// benchmarks: the program itself only reads files.

#include <string>
#include <string_view>

#include "lists/list_reader.h"

namespace lexibox {

// The comment line of a list file's bytes. Throws FileError.
std::string parseListComment(std::string_view bytes, std::size_t chunkBytes = COMMENT_CHUNK_BYTES);

// The comment and every pair of a list file's bytes; more than `maxPairs`
// pairs is a failure. Throws FileError.
ListContents parseList(std::string_view bytes, std::size_t maxPairs,
                       std::size_t chunkBytes = LIST_CHUNK_BYTES);

}  // namespace lexibox
