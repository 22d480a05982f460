// SPDX-License-Identifier: MIT
#include "lists/list_reader.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "lists/file_error.h"
#include "text/control_bytes.h"

namespace lexibox {
namespace {

constexpr char END_OF_DATA = static_cast<char>(control::END_OF_FILE);
constexpr char CR = static_cast<char>(control::CARRIAGE_RETURN);
constexpr char LF = static_cast<char>(control::LINE_FEED);

// Appends to a text of the list file, which may never pass the limit.
void appendText(std::string& text, std::string_view bytes) {
  if (bytes.size() > MAX_TEXT_BYTES - text.size())
    throw FileError("a text of the list file is too long");
  text.append(bytes);
}

// A text that grew over several pieces of the file may hold up to twice the
// room it needs; the list keeps it for the whole run, so it gives that back.
void fitCapacity(std::string& text) {
  constexpr std::size_t SLACK_BYTES = 64;
  if (text.capacity() - text.size() > text.size() / 16 + SLACK_BYTES) text.shrink_to_fit();
}

bool endsUnquotedRun(char byte) {
  return byte == COMMA || byte == CR || byte == LF;
}

// An unquoted field, built from its collected bytes as they come, run by run.
// Nothing that cannot become part of it is kept: leading spaces, whatever
// follows a quoted part, and trailing spaces, only counted until another byte
// follows them. So a long run of spaces or damaged bytes costs no memory.
class UnquotedField {
 public:
  // Takes the next run of collected bytes.
  void collect(std::string_view run);
  // The field made of everything collected.
  std::string take() {
    fitCapacity(text_);
    return std::move(text_);
  }

 private:
  enum class Part { LEADING_BLANKS, QUOTED, PLAIN, DONE };
  void collectQuoted(std::string_view run);
  void collectPlain(std::string_view run);

  Part part_ = Part::LEADING_BLANKS;
  std::string text_;
  std::size_t pendingSpaces_ = 0;  // spaces after the last kept byte
};

void UnquotedField::collect(std::string_view run) {
  if (part_ == Part::LEADING_BLANKS) {
    const std::size_t start = run.find_first_not_of(BLANK);
    if (start == std::string_view::npos) return;
    run.remove_prefix(start);
    part_ = run.front() == QUOTE ? Part::QUOTED : Part::PLAIN;
    if (part_ == Part::QUOTED) run.remove_prefix(1);
  }
  if (part_ == Part::QUOTED) collectQuoted(run);
  if (part_ == Part::PLAIN) collectPlain(run);
}

void UnquotedField::collectQuoted(std::string_view run) {
  const std::size_t close = run.find(QUOTE);
  appendText(text_, run.substr(0, close));
  if (close != std::string_view::npos) part_ = Part::DONE;
}

void UnquotedField::collectPlain(std::string_view run) {
  const std::size_t last = run.find_last_not_of(BLANK);
  if (last == std::string_view::npos) {
    pendingSpaces_ += run.size();
    return;
  }
  if (pendingSpaces_ > MAX_TEXT_BYTES - text_.size())
    throw FileError("a text of the list file is too long");
  text_.append(pendingSpaces_, BLANK);
  appendText(text_, run.substr(0, last + 1));
  pendingSpaces_ = run.size() - last - 1;
}

}  // namespace

ListReader::ListReader(ByteSource& source, std::size_t chunkBytes)
    : source_(source),
      capacity_(std::max<std::size_t>(1, chunkBytes)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

bool ListReader::refill() {
  while (!dataEnded_) {
    char* begin = buffer_.get();
    const std::size_t got = source_.read(begin, capacity_);
    if (got == 0) {
      dataEnded_ = true;
      break;
    }
    char* end = begin + got;
    if (void* stop = std::memchr(begin, END_OF_DATA, got)) {
      end = static_cast<char*>(stop);
      dataEnded_ = true;
    }
    if (std::memchr(begin, '\0', static_cast<std::size_t>(end - begin)) != nullptr)
      end = std::remove(begin, end, '\0');
    next_ = begin;
    end_ = end;
    if (next_ != end_) return true;
  }
  return false;
}

void ListReader::skipSpaces() {
  while (hasByte() && *next_ == BLANK) ++next_;
}

void ListReader::useUpLineFeed() {
  if (hasByte() && *next_ == LF) ++next_;
}

void ListReader::useUpSeparator() {
  skipSpaces();
  if (!hasByte()) return;
  if (*next_ == COMMA) {
    ++next_;
  } else if (*next_ == CR) {
    ++next_;
    useUpLineFeed();
  }
}

bool ListReader::appendUntil(std::string& text, char stop) {
  while (hasByte()) {
    const auto left = static_cast<std::size_t>(end_ - next_);
    const auto* found = static_cast<const char*>(std::memchr(next_, stop, left));
    const char* runEnd = found == nullptr ? end_ : found;
    // A text that goes on past the buffer gets the room of the longest text
    // it can become in one allocation, rather than regrowing piece by piece.
    if (found == nullptr && text.empty()) text.reserve(std::min(MAX_TEXT_BYTES, left + capacity_));
    appendText(text, std::string_view(next_, static_cast<std::size_t>(runEnd - next_)));
    next_ = runEnd;
    if (found != nullptr) {
      ++next_;
      return true;
    }
  }
  return false;
}

std::string ListReader::readLine() {
  if (!hasByte()) throw FileError("no data for the comment line");
  std::string line;
  while (appendUntil(line, CR)) {
    if (line.empty() || line.back() != LF) {
      useUpLineFeed();
      break;
    }
    appendText(line, std::string_view(&CR, 1));  // a CR right after an LF belongs to the line
  }
  fitCapacity(line);
  return line;
}

std::string ListReader::readField() {
  skipSpaces();
  if (!hasByte()) throw FileError("no data for a field");
  return *next_ == QUOTE ? readQuotedField() : readUnquotedField();
}

std::string ListReader::readQuotedField() {
  ++next_;
  // Most fields lie whole in the buffer: one search, one exact copy.
  const auto left = static_cast<std::size_t>(end_ - next_);
  const auto* close = static_cast<const char*>(std::memchr(next_, QUOTE, left));
  if (close != nullptr && static_cast<std::size_t>(close - next_) <= MAX_TEXT_BYTES) {
    std::string field(next_, close);
    next_ = close + 1;
    useUpSeparator();
    return field;
  }
  std::string field;
  if (appendUntil(field, QUOTE)) useUpSeparator();
  fitCapacity(field);
  return field;
}

void ListReader::readPair(std::vector<WordPair>& pairs) {
  if (!readWrittenPair(pairs)) {
    std::string word = readField();
    std::string definition = readField();
    pairs.emplace_back(std::move(word), std::move(definition));
  }
}

// The two quoted fields and the line end are exactly what the field rule
// reads from such a line; anything else takes the rule's own path.
bool ListReader::readWrittenPair(std::vector<WordPair>& pairs) {
  const char* const end = end_;
  const auto quoteFrom = [end](const char* from) {
    return static_cast<const char*>(std::memchr(from, QUOTE, static_cast<std::size_t>(end - from)));
  };
  if (end - next_ < 3 || *next_ != QUOTE) return false;
  const char* word = next_ + 1;
  const char* wordEnd = quoteFrom(word);
  if (wordEnd == nullptr || end - wordEnd < 3 || wordEnd[1] != COMMA || wordEnd[2] != QUOTE)
    return false;
  const char* definition = wordEnd + 3;
  const char* definitionEnd = quoteFrom(definition);
  if (definitionEnd == nullptr || end - definitionEnd < 3 || definitionEnd[1] != CR ||
      definitionEnd[2] != LF) {
    return false;
  }
  if (static_cast<std::size_t>(wordEnd - word) > MAX_TEXT_BYTES ||
      static_cast<std::size_t>(definitionEnd - definition) > MAX_TEXT_BYTES) {
    return false;
  }
  pairs.emplace_back(std::piecewise_construct, std::forward_as_tuple(word, wordEnd),
                     std::forward_as_tuple(definition, definitionEnd));
  next_ = definitionEnd + 3;
  return true;
}

// An LF, and a CR right after one, are dropped without ending the field; a
// comma, or any other CR, ends it and is used up.
std::string ListReader::readUnquotedField() {
  UnquotedField field;
  bool afterLineFeed = false;
  while (hasByte()) {
    const char* runEnd = std::find_if(next_, end_, endsUnquotedRun);
    if (runEnd != next_) {
      field.collect(std::string_view(next_, static_cast<std::size_t>(runEnd - next_)));
      next_ = runEnd;
      afterLineFeed = false;
      continue;
    }
    const char byte = *next_++;
    if (byte == COMMA) break;
    if (byte == CR && !afterLineFeed) {
      useUpLineFeed();
      break;
    }
    afterLineFeed = byte == LF;
  }
  return field.take();
}

std::string readComment(ByteSource& source, std::size_t chunkBytes) {
  return ListReader(source, chunkBytes).readLine();
}

namespace {

// The rules of a whole list: the comment line, then pairs until the data
// ends, at most `maxPairs` of them. Each pair is appended to `pairs`, and
// `afterPair` runs after it. Returns the comment.
template <typename AfterPair>
std::string readWholeList(ListReader& reader, std::size_t maxPairs, std::vector<WordPair>& pairs,
                          AfterPair afterPair) {
  std::string comment = reader.readLine();
  std::size_t count = 0;
  do {
    if (count == maxPairs) throw FileError("more pairs than a list holds");
    reader.readPair(pairs);
    ++count;
    afterPair();
  } while (!reader.atEnd());
  return comment;
}

}  // namespace

ListContents readList(ByteSource& source, std::size_t maxPairs, std::size_t chunkBytes) {
  // A pair takes a few bytes at the least; the estimate only saves regrowing.
  const std::size_t expectedPairs = std::min(maxPairs, source.sizeHint() / 4 + 1);
  ListReader reader(source, chunkBytes);
  ListContents contents;
  contents.pairs.reserve(expectedPairs);
  contents.comment = readWholeList(reader, maxPairs, contents.pairs, [] {});
  return contents;
}

std::size_t checkList(ByteSource& source, std::size_t maxPairs, std::size_t chunkBytes) {
  ListReader reader(source, chunkBytes);
  std::vector<WordPair> pair;  // the one pair being read
  std::size_t count = 0;
  readWholeList(reader, maxPairs, pair, [&] {
    pair.clear();
    ++count;
  });
  return count;
}

}  // namespace lexibox
