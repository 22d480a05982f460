// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lists/byte_source.h"
#include "lists/storable_text.h"

namespace lexibox {

// How much of a file a whole-list read holds at a time.
inline constexpr std::size_t LIST_CHUNK_BYTES = 64 * 1024;
// How much of a file a comment read holds at a time: comments are short.
inline constexpr std::size_t COMMENT_CHUNK_BYTES = 4096;

// A word and its definition as read from a list file.
using WordPair = std::pair<std::string, std::string>;

// Everything a list file holds, read apart from the list in memory.
struct ListContents {
  std::string comment;          // the first line
  std::vector<WordPair> pairs;  // pair 1 first
};

// Reads the lines and fields of a list file's bytes, pulling them from a
// source through a buffer of a fixed size. The data ends at the source's end
// or at the first end-of-file byte (Ctrl+Z), after which nothing more is pulled; bytes 0 are
// passed over as if absent. A rule that finds no data where it needs a byte,
// or a text over MAX_TEXT_BYTES, throws FileError.
class ListReader {
 public:
  // Reads `source` through a buffer of `chunkBytes` (at least 1), whatever
  // size the source reported: a file that was small when it was opened and
  // grows meanwhile is still read in whole pieces.
  explicit ListReader(ByteSource& source, std::size_t chunkBytes = LIST_CHUNK_BYTES);

  // Reads one line: up to a CR (a following LF is used up too); an LF, and a
  // CR right after an LF, are ordinary bytes of the line.
  std::string readLine();
  // Reads one word or definition, quoted or unquoted, with its separator.
  std::string readField();
  // Reads a word and its definition and appends them to `pairs`.
  void readPair(std::vector<WordPair>& pairs);
  // True when no data is left: the end test made after each pair.
  bool atEnd() { return !hasByte(); }

 private:
  bool hasByte() { return next_ != end_ || refill(); }
  // Pulls the next piece of data into the buffer; false at the data's end.
  bool refill();
  void skipSpaces();
  void useUpLineFeed();
  // Uses up what may follow a quoted field: spaces, then a comma or a line end.
  void useUpSeparator();
  // Appends the bytes up to `stop` or the end of the data; true when it
  // stopped at `stop`, which is used up.
  bool appendUntil(std::string& text, char stop);
  // Reads a pair line as the writer makes it, when it lies whole in the
  // buffer; false, with nothing used up, for any other bytes.
  bool readWrittenPair(std::vector<WordPair>& pairs);
  std::string readQuotedField();
  std::string readUnquotedField();

  ByteSource& source_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  const char* next_ = nullptr;  // the next byte of data in the buffer
  const char* end_ = nullptr;   // the end of the data in the buffer
  bool dataEnded_ = false;      // the source's end or an end-of-file byte was met
};

// The comment line of `source`'s bytes. Throws FileError.
std::string readComment(ByteSource& source, std::size_t chunkBytes = COMMENT_CHUNK_BYTES);

// The comment and every pair of `source`'s bytes; more than `maxPairs` pairs
// is a failure. Throws FileError.
ListContents readList(ByteSource& source, std::size_t maxPairs,
                      std::size_t chunkBytes = LIST_CHUNK_BYTES);

// Reads `source` by the rules of readList and fails where it would, but
// keeps no text past its own pair: the number of pairs. A check that holds
// no second list in memory.
std::size_t checkList(ByteSource& source, std::size_t maxPairs,
                      std::size_t chunkBytes = LIST_CHUNK_BYTES);

}  // namespace lexibox
