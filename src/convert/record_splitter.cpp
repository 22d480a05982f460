// SPDX-License-Identifier: MIT
#include "convert/record_splitter.h"

#include <algorithm>
#include <cstring>

#include "convert/unicode_text.h"
#include "text/control_bytes.h"

namespace lexibox {
namespace {

// Cuts UTF-8 text into lines and records through a sliding window that is filled as needed. The
// text ahead begins at start_ in window_, and ensure() alone reads the source, so each step asks
// it for the bytes it is about to look at. nextRecord() runs splitField() until a record ends;
// that hands the text to splitQuoted() or splitUnquoted(), which take long runs with scanRun() and
// settle one by one the bytes it stops at. line_ and column_ move along with start_, and the
// anchors noted on the way let FieldPlaces turn an offset in a field back into a place in the
// input.
constexpr char LINE_FEED = static_cast<char>(control::LINE_FEED);
constexpr char CARRIAGE_RETURN = static_cast<char>(control::CARRIAGE_RETURN);
constexpr char LINE_END_BYTES[] = {CARRIAGE_RETURN, LINE_FEED};
constexpr std::string_view LINE_ENDS{LINE_END_BYTES, sizeof LINE_END_BYTES};
constexpr unsigned char FIRST_NON_ASCII = 0x80;
// The top two bits tell a continuation byte: 0xA9 & 0xC0 gives 0x80, while the lead byte 0xC3 &
// 0xC0 gives 0xC0.
constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION_BITS = 0x80;
// Pulled from the source at a time; a longer line or field only makes the
// window as long as that line.
constexpr std::size_t CHUNK_BYTES = 64 * 1024;
constexpr std::size_t LONGEST_CHARACTER = 4;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool isNonAscii(char byte) {
  return static_cast<unsigned char>(byte) >= FIRST_NON_ASCII;
}

// The ASCII bytes a quoted field takes as they are.
const std::array<bool, 256>& plainInQuotes() {
  // Built once, on the first call. Separators stay plain here, since between quotes they are
  // ordinary text.
  static const std::array<bool, 256> plain = [] {
    std::array<bool, 256> table{};
    for (std::size_t byte = 0; byte < FIRST_NON_ASCII; ++byte) table[byte] = true;
    for (const char special : {QUOTE, LINE_FEED, CARRIAGE_RETURN}) {
      table[static_cast<unsigned char>(special)] = false;
    }
    return table;
  }();
  return plain;
}

// The length of the well-formed character at `at` of `text`, 0 for none. A
// lead of two bytes and a continuation byte after it always make one, and
// most accented letters are such: they need no full decoding.
std::size_t characterLengthAt(std::string_view text, std::size_t at) {
  // The leads 0xC0 and 0xC1 are left out because they could only begin overlong forms, which are
  // not well-formed UTF-8.
  constexpr unsigned char FIRST_TWO_BYTE_LEAD = 0xC2;
  constexpr unsigned char LAST_TWO_BYTE_LEAD = 0xDF;
  if (at + 1 < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (lead >= FIRST_TWO_BYTE_LEAD && lead <= LAST_TWO_BYTE_LEAD &&
        (next & CONTINUATION_MASK) == CONTINUATION_BITS) {
      return 2;
    }
  }
  const auto character = decodeUtf8(text, at);
  return character ? character->length : 0;
}

// Counts the bytes that begin a character, so "aé" (0x61 0xC3 0xA9) gives 2. This holds for
// well-formed text only.
std::size_t charactersIn(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & CONTINUATION_MASK) != CONTINUATION_BITS;
  }));
}

}  // namespace

LineColumn SplitField::placeOf(std::size_t offset) const {
  return FieldPlaces(*this).placeOf(offset);
}

// Keeps a reference, so the field must outlive this object and stay unchanged meanwhile. It must
// have at least one anchor, as startField() gives it.
FieldPlaces::FieldPlaces(const SplitField& field) : field_(field) {
  enterAnchor(0);
}

void FieldPlaces::enterAnchor(std::size_t index) {
  anchor_ = index;
  offset_ = std::min(field_.anchors[index].offset, field_.text.size());
  column_ = field_.anchors[index].column;
}

// The last anchor at or before `offset`, the first when none is: the next
// one is looked at first, since a reader mostly goes on from where it was.
std::size_t FieldPlaces::anchorHolding(std::size_t offset) const {
  // With anchors at offsets 0, 4 and 9, offset 6 is held by the second: the binary search finds
  // the one at 9, and the one before it is the answer.
  const std::vector<FieldAnchor>& anchors = field_.anchors;
  const auto holds = [&](std::size_t index) {
    return index < anchors.size() && anchors[index].offset <= offset &&
           (index + 1 == anchors.size() || anchors[index + 1].offset > offset);
  };
  if (holds(anchor_)) return anchor_;
  if (holds(anchor_ + 1)) return anchor_ + 1;
  const auto after = std::upper_bound(
      anchors.begin(), anchors.end(), offset,
      [](std::size_t wanted, const FieldAnchor& anchor) { return wanted < anchor.offset; });
  return after == anchors.begin() ? 0 : static_cast<std::size_t>(after - anchors.begin()) - 1;
}

LineColumn FieldPlaces::placeOf(std::size_t offset) {
  const std::string_view text(field_.text);
  offset = std::min(offset, text.size());
  if (const std::size_t holding = anchorHolding(offset); holding != anchor_) enterAnchor(holding);
  // Keeps an offset that lies before the first anchor from being counted back past that anchor's
  // column.
  offset = std::max(offset, std::min(field_.anchors[anchor_].offset, text.size()));
  if (offset >= offset_) {
    column_ += charactersIn(text.substr(offset_, offset - offset_));
  } else {
    column_ -= charactersIn(text.substr(offset, offset_ - offset));
  }
  offset_ = offset;
  return {field_.anchors[anchor_].line, column_};
}

RecordSplitter::RecordSplitter(ByteSource& utf8) : source_(utf8) {
  setSeparator("\t");
}

// Makes at least `bytes` bytes available from start_ on, or returns false when the text ends
// sooner. A call may move the window's content and reset start_, so views and absolute positions
// taken before it no longer hold; distances from start_ do.
bool RecordSplitter::ensure(std::size_t bytes) {
  while (window_.size() - start_ < bytes && !sourceEnded_) {
    // Used-up bytes are dropped only when more must be pulled, which keeps the window from growing
    // with the input.
    if (start_ > 0) {
      window_.erase(0, start_);
      start_ = 0;
    }
    const std::size_t used = window_.size();
    window_.resize(used + std::max(CHUNK_BYTES, bytes));
    const std::size_t got = source_.read(window_.data() + used, window_.size() - used);
    window_.resize(used + got);
    // A read of no bytes is taken as the end, and the source is not asked again.
    sourceEnded_ = got == 0;
    // A UTF-8 byte-order mark at the very start is no character of the text.
    if (!markChecked_ && (window_.size() >= BYTE_ORDER_MARK.size() || sourceEnded_)) {
      markChecked_ = true;
      if (std::string_view(window_).starts_with(BYTE_ORDER_MARK)) start_ += BYTE_ORDER_MARK.size();
    }
  }
  return window_.size() - start_ >= bytes;
}

// A line ends at its first CR or LF; a CR right before an LF ends it with
// that LF. Pulling more text may move the window, so the view of what lies
// ahead is taken again after each pull.
std::optional<std::string_view> RecordSplitter::peekLine() {
  if (badByte_ || !ensure(1)) return std::nullopt;
  // Bytes already searched are not searched again when a long line needs several pulls.
  std::size_t searched = 0;
  while (true) {
    const std::string_view ahead = std::string_view(window_).substr(start_);
    const std::size_t end = ahead.find_first_of(LINE_ENDS, searched);
    if (end == std::string_view::npos) {
      searched = ahead.size();
      if (ensure(searched + 1)) continue;
      peekedBytes_ = searched;
      return std::string_view(window_).substr(start_);
    }
    // A CR last in the window may have its LF in the text not pulled yet.
    if (ahead[end] == CARRIAGE_RETURN && end + 1 == ahead.size() && ensure(end + 2)) {
      // The search resumes at the CR itself, so that it is found again with its follower in view.
      // For "ab", CR and then a pulled LF, the line is "ab" and peekedBytes_ becomes 4.
      searched = end;
      continue;
    }
    const std::string_view line = std::string_view(window_).substr(start_);
    const bool pair =
        line[end] == CARRIAGE_RETURN && end + 1 < line.size() && line[end + 1] == LINE_FEED;
    peekedBytes_ = end + (pair ? 2 : 1);
    return line.substr(0, end);
  }
}

// Relies on the length peekLine() left in peekedBytes_, so peekLine() must come right before it;
// without that the line number would rise while no text is used up.
void RecordSplitter::skipLine() {
  start_ += peekedBytes_;
  peekedBytes_ = 0;
  ++line_;
  column_ = 1;
}

std::string_view RecordSplitter::peekText(std::size_t bytes) {
  ensure(bytes);
  return std::string_view(window_).substr(start_, bytes);
}

// The separator must not be empty, since setPlainBytes() reads its first byte.
void RecordSplitter::setSeparator(std::string separator) {
  separator_ = std::move(separator);
  separatorCharacters_ = charactersIn(separator_);
  setPlainBytes();
}

void RecordSplitter::setRecordSeparator(std::string separator) {
  recordSeparator_ = std::move(separator);
  recordSeparatorCharacters_ = charactersIn(recordSeparator_);
  setPlainBytes();
}

// Only the first byte of each separator is marked, so a scan stops at every possible start and the
// caller checks the rest. A double quote stays plain: past a field's start it is an ordinary
// character. Must run again whenever either separator changes.
void RecordSplitter::setPlainBytes() {
  plain_.fill(true);
  for (std::size_t byte = FIRST_NON_ASCII; byte < plain_.size(); ++byte) plain_[byte] = false;
  plain_[static_cast<unsigned char>(LINE_FEED)] = false;
  plain_[static_cast<unsigned char>(CARRIAGE_RETURN)] = false;
  plain_[static_cast<unsigned char>(separator_.front())] = false;
  if (!recordSeparator_.empty())
    plain_[static_cast<unsigned char>(recordSeparator_.front())] = false;
}

// Pulls first, so that a character cut by the window's end is not mistaken for a malformed one.
std::size_t RecordSplitter::characterLength() {
  ensure(LONGEST_CHARACTER);
  return characterLengthAt(window_, start_);
}

void RecordSplitter::markBadByte() {
  badByte_ = BadByte{{line_, column_}, static_cast<unsigned char>(window_[start_])};
}

// Empty text never matches, which is how an unset record separator is kept from ending records.
bool RecordSplitter::atText(const std::string& text) {
  return !text.empty() && ensure(text.size()) &&
         std::string_view(window_).substr(start_, text.size()) == text;
}

bool RecordSplitter::atSeparator() {
  return atText(separator_);
}

bool RecordSplitter::atRecordSeparator() {
  return atText(recordSeparator_);
}

// LF, CR LF and a CR alone (as classic Mac OS and spreadsheets saving for
// it end lines) each end a line, in any mix in one text.
bool RecordSplitter::atLineEnd() {
  return ensure(1) && (window_[start_] == LINE_FEED || window_[start_] == CARRIAGE_RETURN);
}

// Call only when atLineEnd() holds. A CR last in the window pulls more text before it is judged;
// otherwise its LF would count as a further, empty line.
void RecordSplitter::useUpLineEnd() {
  const bool pair =
      window_[start_] == CARRIAGE_RETURN && ensure(2) && window_[start_ + 1] == LINE_FEED;
  start_ += pair ? 2u : 1u;
  ++line_;
  column_ = 1;
}

// Fields left from earlier records are cleared and used again, which saves allocations. Adding a
// field may move the others, so a reference to a field is good only until the next call.
void RecordSplitter::startField(Record& record, std::size_t column) {
  if (record.count == record.fields.size()) record.fields.emplace_back();
  SplitField& field = record.fields[record.count++];
  field.text.clear();
  field.quoted = false;
  field.anchors.assign(1, FieldAnchor{0, line_, column});
}

// The run must hold no line end: its columns follow on from the text before it, so no new anchor
// is needed.
void RecordSplitter::appendRun(SplitField& field, std::size_t end, std::size_t characters) {
  field.text.append(window_, start_, end - start_);
  column_ += characters;
  start_ = end;
}

// Never pulls text, so positions stay valid throughout; whatever it stops at is left for the
// caller to judge.
std::size_t RecordSplitter::scanRun(const std::array<bool, 256>& plain, bool inQuotes,
                                    std::size_t& characters) const {
  std::size_t end = start_;
  const std::size_t size = window_.size();
  const bool separatorMayStart = !inQuotes && isNonAscii(separator_.front());
  const bool recordSeparatorMayStart =
      !inQuotes && !recordSeparator_.empty() && isNonAscii(recordSeparator_.front());
  while (end < size) {
    const auto byte = static_cast<unsigned char>(window_[end]);
    if (byte < FIRST_NON_ASCII) {
      if (!plain[byte]) break;
      ++end;
      ++characters;
      continue;
    }
    // A character this near the window's end may be cut, so it is left to the caller, which pulls
    // more before decoding it.
    if (end + LONGEST_CHARACTER > size && !sourceEnded_) break;
    if (separatorMayStart && window_.compare(end, separator_.size(), separator_) == 0) break;
    if (recordSeparatorMayStart &&
        window_.compare(end, recordSeparator_.size(), recordSeparator_) == 0) {
      break;
    }
    const std::size_t length = characterLengthAt(window_, end);
    if (length == 0) break;
    end += length;
    ++characters;
  }
  return end;
}

// A blank line gives one empty field. A record with a problem still returns true, so callers must
// look at record.problem; a bad byte returns false and the partly split record is not to be used.
bool RecordSplitter::nextRecord(Record& record) {
  record.count = 0;
  record.problem.reset();
  if (badByte_ || !ensure(1)) return false;
  record.line = line_;
  while (splitField(record)) {
  }
  return !badByte_;
}

// Returns true only after using up a separator, so a field always follows one: "a", a TAB and the
// input's end give two fields, the second empty.
bool RecordSplitter::splitField(Record& record) {
  startField(record, column_);
  SplitField& field = record.fields[record.count - 1];
  // Blanks before an opening quote are padding, as in a list file.
  std::size_t blanks = 0;
  if (separator_ != " ") {
    while (ensure(blanks + 1) && window_[start_ + blanks] == BLANK) ++blanks;
  }
  // When no quote follows, the blanks have not been used up and become part of the unquoted text.
  if (ensure(blanks + 1) && window_[start_ + blanks] == QUOTE) {
    column_ += blanks + 1;
    start_ += blanks + 1;
    field.quoted = true;
    field.anchors.front().column = column_;
    if (!splitQuoted(record, field)) return false;
  } else {
    splitUnquoted(field);
  }
  if (badByte_ || !ensure(1)) return false;
  if (atSeparator()) {
    start_ += separator_.size();
    column_ += separatorCharacters_;
    return true;
  }
  // A record separator does not advance line_: with "," and ";" as separators, "a,b;c,d" gives two
  // records on the same line, the second from column 5.
  if (atRecordSeparator()) {
    start_ += recordSeparator_.size();
    column_ += recordSeparatorCharacters_;
    return false;
  }
  useUpLineEnd();
  return false;
}

void RecordSplitter::splitUnquoted(SplitField& field) {
  while (ensure(1)) {
    std::size_t characters = 0;
    const std::size_t end = scanRun(plain_, false, characters);
    appendRun(field, end, characters);
    // The window ran out, not necessarily the text; the loop's ensure(1) decides which.
    if (start_ == window_.size()) continue;
    if (atLineEnd() || atSeparator() || atRecordSeparator()) return;
    // With "::" as separator, the scan of "a:b" stops at the colon, no separator matches, and the
    // colon is taken as text.
    if (!isNonAscii(window_[start_])) {
      appendRun(field, start_ + 1, 1);  // the start of a longer separator
      continue;
    }
    const std::size_t length = characterLength();
    if (length == 0) return markBadByte();
    appendRun(field, start_ + length, 1);
  }
}

bool RecordSplitter::splitQuoted(Record& record, SplitField& field) {
  // The opening quote is already used up, hence the column before; it is kept because line_ and
  // column_ may be far on when the input ends.
  const LineColumn opening{line_, column_ - 1};
  while (true) {
    if (!ensure(1)) {
      record.problem =
          SplitProblem{opening, "this double quote opens a field that is never closed"};
      return false;
    }
    std::size_t characters = 0;
    const std::size_t end = scanRun(plainInQuotes(), true, characters);
    appendRun(field, end, characters);
    if (start_ == window_.size()) continue;
    const char byte = window_[start_];
    if (byte == QUOTE) {
      // A quote that is the last byte of the input closes the field.
      if (!ensure(2) || window_[start_ + 1] != QUOTE) break;
      // Two double quotes stand for one double quote character of the field.
      field.text += QUOTE;
      start_ += 2;
      column_ += 2;
      // Two input columns became one character, so counting on would go wrong: for "a""b" from
      // column 1, the b at offset 2 stood in column 5, which this anchor records.
      field.anchors.push_back({field.text.size(), line_, column_});
    } else if (byte == LINE_FEED || byte == CARRIAGE_RETURN) {
      // ensure() may reset start_ here; the right side of += is evaluated before start_ is read,
      // so the sum uses the new value.
      start_ += byte == CARRIAGE_RETURN && ensure(2) && window_[start_ + 1] == LINE_FEED ? 2u : 1u;
      field.text += LINE_FEED;
      ++line_;
      column_ = 1;
      field.anchors.push_back({field.text.size(), line_, column_});
    } else {
      const std::size_t length = characterLength();
      if (length == 0) {
        markBadByte();
        return false;
      }
      field.text.append(window_, start_, length);
      start_ += length;
      ++column_;
    }
  }
  ++start_;  // the closing quote
  ++column_;
  if (separator_ != " ") {
    while (ensure(1) && window_[start_] == BLANK) {
      ++start_;
      ++column_;
    }
  }
  if (!ensure(1) || atSeparator() || atLineEnd() || atRecordSeparator()) return true;
  record.problem = SplitProblem{
      {line_, column_}, "only a separator or the line's end may follow a closing double quote"};
  // Splitting goes on at the next line, so further cards on this line are dropped even when a
  // record separator is set.
  skipRestOfLine();
  return false;
}

void RecordSplitter::skipRestOfLine() {
  if (peekLine()) skipLine();
}

}  // namespace lexibox
