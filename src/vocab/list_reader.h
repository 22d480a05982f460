#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexibox {

// The longest comment, word or definition a list file may hold.
inline constexpr std::size_t MAX_TEXT_BYTES = 32767;

// A word and its definition as read from a list file.
using WordPair = std::pair<std::string, std::string>;

// Everything a list file holds, read apart from the list in memory.
struct ListContents {
  std::string comment;          // the first line
  std::vector<WordPair> pairs;  // pair 1 first
};

// Thrown by a reader over a buffer that holds only the start of a file when
// a rule needs bytes beyond it; never leaves the list-file code.
struct NeedMoreData {};

// Reads the lines and fields of a list file's bytes. The data ends at the end
// of the buffer or at the first byte 26; bytes 0 are passed over as if absent.
// A rule that finds no data where it needs a byte throws FileError.
class ListReader {
 public:
  // `partial`: the buffer may be only the start of the file, so reaching its
  // end before a byte 26 throws NeedMoreData instead of ending the data.
  explicit ListReader(std::string_view bytes, bool partial = false);

  // Reads one line: up to a CR (a following LF is used up too); an LF, and a
  // CR right after an LF, are ordinary bytes of the line.
  std::string readLine();
  // Reads one word or definition, quoted or unquoted, with its separator.
  std::string readField();
  // True when no data is left: the end test made after each pair.
  bool atEnd();

 private:
  bool hasByte();
  unsigned char peek();
  void skip() { ++position_; }
  void skipSpaces();
  void useUpLineFeed();
  // Appends the bytes up to `stop` or the end of the data; true when it
  // stopped at `stop`, which is left for the caller.
  bool appendUntil(std::string& text, char stop);
  std::string readQuotedField();
  std::string readUnquotedField();

  std::string_view data_;
  std::size_t position_ = 0;
  bool partial_;
  bool hasZeros_;  // whether any byte 0 needs passing over
};

// The comment line of a list file's bytes. Throws FileError.
std::string parseListComment(std::string_view bytes);

// The comment and every pair of a list file's bytes; more than `maxPairs`
// pairs is a failure. Throws FileError.
ListContents parseList(std::string_view bytes, std::size_t maxPairs);

}  // namespace lexibox
