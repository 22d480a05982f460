/*
 * Turns the raw bytes of a list file into a comment line and pairs of word and definition.
 * parseList runs one ListReader over the buffer: readLine once, then readField twice for each pair
 * until atEnd is true. The methods share one position that moves forward only, and hasByte guards
 * it: it steps over bytes 0, then says whether data is left or throws NeedMoreData, so it must
 * have returned true before peek. Text that is too long or data that ends too soon stops the
 * reading with FileError.
 */
#include "vocab/list_reader.h"

#include <algorithm>
#include <cstring>

#include "vocab/file_error.h"

namespace lexibox {
namespace {

constexpr char END_OF_DATA = 26;  // Ctrl-Z: nothing at or after it is data
constexpr char CR = 13;
constexpr char LF = 10;
constexpr char QUOTE = '"';
constexpr char COMMA = ',';
constexpr char SPACE = ' ';

void checkLength(const std::string& text) {
  if (text.size() > MAX_TEXT_BYTES) throw FileError("a text of the list file is too long");
}

// The field an unquoted run of collected bytes stands for.
std::string unquotedField(const std::string& collected) {
  const std::size_t start = collected.find_first_not_of(SPACE);
  if (start == std::string::npos) return {};
  // A quote can come first here although readField sends quoted fields elsewhere: in LF "a", the
  // LF hides the quote from readField and is then dropped while collecting. What follows the
  // closing quote is lost; with no closing quote the rest is kept.
  if (collected[start] == QUOTE) {
    const std::size_t close = collected.find(QUOTE, start + 1);
    const std::size_t length = close == std::string::npos ? std::string::npos : close - start - 1;
    return collected.substr(start + 1, length);
  }
  const std::size_t last = collected.find_last_not_of(SPACE);
  return collected.substr(start, last - start + 1);
}

}  // namespace

ListReader::ListReader(std::string_view bytes, bool partial) : data_(bytes), partial_(partial) {
  if (const void* stop = std::memchr(bytes.data(), END_OF_DATA, bytes.size())) {
    data_ = bytes.substr(0, static_cast<const char*>(stop) - bytes.data());
    partial_ = false;  // the byte 26 ends the data whatever follows
  }
  hasZeros_ = std::memchr(data_.data(), '\0', data_.size()) != nullptr;
}

bool ListReader::hasByte() {
  if (hasZeros_) {
    while (position_ < data_.size() && data_[position_] == '\0') ++position_;
  }
  if (position_ < data_.size()) return true;
  if (partial_) throw NeedMoreData{};
  return false;
}

unsigned char ListReader::peek() {
  return static_cast<unsigned char>(data_[position_]);
}

void ListReader::skipSpaces() {
  while (hasByte() && peek() == SPACE) skip();
}

void ListReader::useUpLineFeed() {
  if (hasByte() && peek() == LF) skip();
}

bool ListReader::appendUntil(std::string& text, char stop) {
  const char* begin = data_.data() + position_;
  const std::size_t left = data_.size() - position_;
  const void* found = std::memchr(begin, stop, left);
  const std::size_t runLength =
      found == nullptr ? left : static_cast<std::size_t>(static_cast<const char*>(found) - begin);
  // Bytes 0 are dropped, so the run is copied in the pieces between them.
  std::string_view run(begin, runLength);
  for (std::size_t zero; hasZeros_ && (zero = run.find('\0')) != std::string_view::npos;) {
    text.append(run.substr(0, zero));
    run.remove_prefix(zero + 1);
  }
  text.append(run);
  position_ += runLength;
  // Must come before hasByte: in a partial buffer an overlong line then fails at once instead of
  // asking for ever more bytes through NeedMoreData.
  checkLength(text);
  return hasByte();
}

std::string ListReader::readLine() {
  if (!hasByte()) throw FileError("no data for the comment line");
  std::string line;
  while (appendUntil(line, CR)) {
    skip();
    // For the bytes A LF CR B CR LF, the first CR is put back and reading goes on, the second ends
    // the line, and the result is A LF CR B.
    if (!line.empty() && line.back() == LF) {
      line.push_back(CR);  // a CR right after an LF belongs to the line
      checkLength(line);
      continue;
    }
    useUpLineFeed();
    break;
  }
  return line;
}

std::string ListReader::readField() {
  skipSpaces();
  if (!hasByte()) throw FileError("no data for a field");
  return peek() == QUOTE ? readQuotedField() : readUnquotedField();
}

std::string ListReader::readQuotedField() {
  skip();
  std::string field;
  // A quote that is never closed takes everything to the end of the data, without an error.
  if (!appendUntil(field, QUOTE)) return field;
  skip();
  skipSpaces();
  if (!hasByte()) return field;
  // Any other byte after the closing quote stays unread and starts the next field: "a"b gives a,
  // then b.
  if (peek() == COMMA) {
    skip();
  } else if (peek() == CR) {
    skip();
    useUpLineFeed();
  }
  return field;
}

std::string ListReader::readUnquotedField() {
  std::string collected;
  bool afterLineFeed = false;
  while (hasByte()) {
    const char byte = static_cast<char>(peek());
    skip();
    if (byte == COMMA) break;
    if (byte == CR && !afterLineFeed) {
      useUpLineFeed();
      break;
    }
    afterLineFeed = byte == LF;
    // An LF, and a CR right after one, are dropped without ending the field.
    if (byte != LF && byte != CR) collected.push_back(byte);
  }
  std::string field = unquotedField(collected);
  // Checked after trimming, so blanks around the text do not count towards the limit.
  checkLength(field);
  return field;
}

bool ListReader::atEnd() {
  return !hasByte();
}

std::string parseListComment(std::string_view bytes) {
  return ListReader(bytes).readLine();
}

ListContents parseList(std::string_view bytes, std::size_t maxPairs) {
  ListReader reader(bytes);
  ListContents contents;
  contents.comment = reader.readLine();
  contents.pairs.reserve(std::min(maxPairs, bytes.size() / 4));
  // The body runs before the end test, so a file with a comment but no pair fails in readField, as
  // does a word without a definition.
  do {
    if (contents.pairs.size() == maxPairs) throw FileError("more pairs than a list holds");
    std::string word = reader.readField();
    std::string definition = reader.readField();
    contents.pairs.emplace_back(std::move(word), std::move(definition));
  } while (!reader.atEnd());
  return contents;
}

}  // namespace lexibox
