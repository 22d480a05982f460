// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/byte_source.h"

namespace lexibox {

// Where a run of a field's characters began in the input: the field's text
// from `offset` on stood on `line` from `column` on, one column a character.
struct FieldAnchor {
  std::size_t offset = 0;
  std::size_t line = 0;
  std::size_t column = 0;
};

// A line and a column of the input, both from 1; column 0 names the whole line.
struct LineColumn {
  std::size_t line = 0;
  std::size_t column = 0;
};

// One field of a record: its text without quotes, a doubled quote as one,
// and a line break inside quotes (LF, CR LF or CR) as one LF.
struct SplitField {
  std::string text;                  // UTF-8, as read
  bool quoted = false;               // it stood between double quotes
  std::vector<FieldAnchor> anchors;  // the first one is where the text began

  // Where the byte at `offset` of the text stood; for one place. A reader
  // that asks for many uses FieldPlaces.
  LineColumn placeOf(std::size_t offset) const;
};

// Finds where a field's characters stood, for a reader that goes through the
// field from its start: each place costs the distance from the one asked
// before, so that the places of a whole field cost one pass over it however
// many are asked. A step back is counted back from the last place (it stays
// within the character being read); a jump to an earlier anchor's run
// recounts that run from its anchor.
class FieldPlaces {
 public:
  explicit FieldPlaces(const SplitField& field);

  // Where the byte at `offset` of the text stood; an offset before the
  // first anchor's stands at that anchor, one past the text's end at its end.
  LineColumn placeOf(std::size_t offset);

 private:
  void enterAnchor(std::size_t index);
  std::size_t anchorHolding(std::size_t offset) const;

  const SplitField& field_;
  std::size_t anchor_ = 0;  // the anchor whose run holds offset_
  std::size_t offset_ = 0;  // the byte of the last place, at or after that anchor's offset
  std::size_t column_ = 0;  // its column
};

// What went wrong in a record: the record is not used, the input goes on.
struct SplitProblem {
  LineColumn place;
  std::string what;
};

// The fields of one record, which may run over several lines when a quoted
// field holds line breaks.
struct Record {
  std::vector<SplitField> fields;       // fields[0, count) are this record's
  std::size_t count = 0;                // fields in use; the rest keep their room
  std::size_t line = 0;                 // the line the record began on
  std::optional<SplitProblem> problem;  // set when the record could not be split
};

// A byte that is no UTF-8, and where it stood.
struct BadByte {
  LineColumn place;
  unsigned char byte = 0;
};

// Splits UTF-8 text, pulled piece by piece from a source, into lines and
// records of fields. Only the record being split is held, so that memory
// does not grow with the input. Every line ends in LF, CR LF or a CR alone,
// or at the input's end; columns count characters of the line as read, each
// byte that is no UTF-8 as one. The first byte that is no UTF-8 ends the
// text: nothing after it is split.
class RecordSplitter {
 public:
  explicit RecordSplitter(ByteSource& utf8);

  // The next line, without its end, left unread; valid until the next call.
  // Nothing at the text's end.
  std::optional<std::string_view> peekLine();
  // Uses up the line that peekLine() showed.
  void skipLine();
  // The text ahead, left unread: `bytes` of it, or less at the text's end.
  std::string_view peekText(std::size_t bytes);
  // The number of the line peekLine() shows, or of the next record's line.
  std::size_t nextLineNumber() const { return line_; }

  // Fields are parted by `separator` (UTF-8, one character or more); a
  // blank separator is never passed over as padding.
  void setSeparator(std::string separator);
  // Records are parted by `separator` too, besides the line ends: several
  // cards on one line. Empty: by line ends alone.
  void setRecordSeparator(std::string separator);
  // The separator the records are split by (empty before it is set).
  const std::string& separator() const { return separator_; }
  // Splits the next record into `record`; false at the text's end.
  bool nextRecord(Record& record);

  // The byte that ended the text, when one did.
  const std::optional<BadByte>& badByte() const { return badByte_; }

 private:
  bool ensure(std::size_t bytes);
  // The length of the character at start_, or 0 when the bytes there are no UTF-8.
  std::size_t characterLength();
  void markBadByte();
  void startField(Record& record, std::size_t column);
  bool atSeparator();
  bool atRecordSeparator();
  bool atText(const std::string& text);
  void setPlainBytes();
  bool atLineEnd();
  void useUpLineEnd();
  // Splits a field; false when the record ends with it.
  bool splitField(Record& record);
  bool splitQuoted(Record& record, SplitField& field);
  void splitUnquoted(SplitField& field);
  void appendRun(SplitField& field, std::size_t end, std::size_t characters);
  // The end of the run from start_ of bytes that `plain` takes and of whole
  // well-formed characters (no separator outside quotes), counting them; it
  // stops short of a character that may reach past the window.
  std::size_t scanRun(const std::array<bool, 256>& plain, bool inQuotes,
                      std::size_t& characters) const;
  void skipRestOfLine();

  ByteSource& source_;
  std::string window_;     // bytes pulled and not yet used up, from start_ on
  std::size_t start_ = 0;  // the first unused byte of window_
  bool sourceEnded_ = false;
  bool markChecked_ = false;  // a byte-order mark at the start was looked for
  std::string separator_;
  std::string recordSeparator_;
  std::size_t separatorCharacters_ = 1;        // the columns a separator takes
  std::size_t recordSeparatorCharacters_ = 0;  // the columns a record separator takes
  std::array<bool, 256> plain_{};              // bytes an unquoted field takes as they are
  std::size_t peekedBytes_ = 0;                // the line peekLine() showed, with its end
  std::size_t line_ = 1;                       // the line of the byte at start_
  std::size_t column_ = 1;                     // its column
  std::optional<BadByte> badByte_;
};

}  // namespace lexibox
