// SPDX-License-Identifier: MIT
#include "convert/list_builder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "convert/card_markup.h"
#include "convert/character_converter.h"
#include "convert/column_names.h"
#include "convert/encoding_readings.h"
#include "convert/field_count_problem.h"
#include "convert/html_nesting.h"
#include "convert/html_text.h"
#include "convert/record_splitter.h"
#include "convert/text_headers.h"
#include "convert/text_layout.h"
#include "convert/unicode_text.h"
#include "convert/utf8_input.h"
#include "lists/vocab_list.h"
#include "text/ascii_case.h"
#include "text/control_bytes.h"

namespace lexibox {
namespace {

constexpr char TAB = static_cast<char>(control::TAB);
constexpr std::string_view UTF8 = "UTF-8";
// How much of the text's start tells its separator: its first records, as
// many as a learner would look through, within a bound on the bytes held.
constexpr std::size_t SAMPLE_BYTES = 256 * 1024;
constexpr std::size_t SAMPLE_RECORDS = 200;
// How much text from a byte that is no UTF-8 an encoding must read as text
// to be named in the message.
constexpr std::size_t READING_SAMPLE_BYTES = 4096;

bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

bool isCommentLine(std::string_view line) {
  return line == "#" || line.starts_with("# ");
}

// "#name:value" with no blank right after the "#".
bool isHeaderLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  return line.size() > 1 && line[0] == '#' && line[1] != ' ' && line[1] != TAB && colon != 1 &&
         colon != std::string_view::npos;
}

std::string hexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// The offset of the first byte of `text` that is no UTF-8, if any.
std::optional<std::size_t> firstBadByte(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto character = decodeUtf8(text, i);
    if (!character) return i;
    i += character->length;
  }
  return std::nullopt;
}

// Whether `name` (in lower case) is one of `names`.
template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A name of the "#columns:" header as the other column names are written:
// in lower case, without blanks ("Note type" is "notetype").
std::string columnName(std::string_view name) {
  std::string compact = lowered(name);
  std::erase(compact, ' ');
  return compact;
}

// A field of the comment line, which holds the rest of the line from `from`.
SplitField lineField(std::string_view line, std::size_t from, std::size_t lineNumber) {
  SplitField field;
  field.text = line.substr(from);
  field.anchors.push_back({0, lineNumber, columnAsRead(line, from)});
  return field;
}

// Builds one import's list from the records of its text.
class ListBuilder {
 public:
  // `asRead`: the text is the input's bytes as they stand, no encoding
  // given or marked.
  ListBuilder(ByteSource& utf8, std::string_view source, const ImportOptions& options, bool asRead)
      : splitter_(utf8),
        source_(source),
        options_(options),
        separator_(options.separator),
        converter_(options.substitute, result_.diagnostics),
        asRead_(asRead) {
    if (options.glyphs) converter_.setOrigin(TextOrigin::Own);
    if (options.columns) columns_ = *options.columns;
    html_ = options.html;
  }

  ImportResult build();
  // Tells something about the whole input, before anything it holds.
  void noteInput(const std::string& what) {
    result_.diagnostics.change({source_, 0, 0}, what, what);
  }

 private:
  TextPlace at(LineColumn place) const { return {source_, place.line, place.column}; }
  bool lineIsUtf8(std::string_view line, std::size_t lineNumber);
  void readPreamble();
  bool readHeader(std::string_view line, std::size_t lineNumber);
  bool readColumnHeader(std::string_view name, std::string_view value, LineColumn place);
  void readComment(const SplitField& comment);
  void chooseSeparator();
  void refuseUntoldSeparator(const SeparatorGuess& guess, const LayoutQuery& query);
  std::size_t neededFields() const { return std::max(columns_.word, columns_.definition); }
  LayoutQuery layoutQuery() const;
  void placePairColumns();
  void measureLayout();
  void readRecords();
  bool isHeaderRow(const Record& record);
  bool isEmptyRow(const Record& record) const;
  bool isColumnNames(const Record& record) const;
  std::size_t namedColumnCount() const;
  bool fieldCountFits(Record& record);
  void addPair(Record& record);
  void convertField(std::string& bytes, const SplitField& field, TextRole role);
  bool readMarkup(const SplitField& field);
  void noteMarkup(const SplitField& field, const MarkupSeen& seen, std::string_view what);
  void reportRepeatedPairs();
  void checkLength(const std::string& bytes, LineColumn place, std::string_view what);
  // `before`: the bytes of its field or line before it; `ahead`: the raw
  // bytes from it on.
  void reportBadByte(const BadByte& bad, std::string_view before, std::string_view ahead);

  ImportResult result_;
  RecordSplitter splitter_;
  std::string_view source_;
  const ImportOptions& options_;
  std::optional<std::string> separator_;  // given, or named by a header
  bool separatorGuessed_ = false;         // told by the first records
  bool layoutRefused_ = false;            // the first records tell no one separator
  // The separator the first lines show, when it is not the one used.
  std::optional<std::string> likelySeparator_;
  std::string sample_;           // the text's first records, for the hints of errors
  bool sampleComplete_ = false;  // the sample is the whole text
  // The fields every record of the sample holds at the separator, 0: not alike.
  std::size_t layoutFields_ = 0;
  bool layoutMeasured_ = false;         // layoutFields_ and likelySeparator_ are known
  std::size_t namedColumns_ = 0;        // columns the headers name, 0: none
  std::string columnNames_;             // the "#columns:" header's value
  std::set<std::size_t> otherColumns_;  // columns named as holding no word or definition
  PairColumns columns_;                 // where the word and the definition stand
  CharacterConverter converter_;
  bool asRead_;                        // the text is the input's own bytes
  bool commentRead_ = false;           // the input had a comment line
  bool headersRead_ = false;           // it had "#name:value" headers
  bool textEnded_ = false;             // a byte that is no UTF-8 ended the text
  std::size_t pairLines_ = 0;          // pair lines read, those over the limit included
  std::string scratch_;                // a text being converted
  bool html_ = false;                  // fields are HTML: --html or "#html:true"
  SplitField shown_;                   // an HTML field's text as shown
  std::vector<std::string> pictures_;  // the files of the pictures an HTML field shows
  SplitField read_;                    // a field's text with its card markup read
  // Each pair stored from foreign text: its texts' hash, its index and line.
  struct PairKey {
    std::size_t hash;
    std::size_t index;
    std::size_t line;
  };
  std::vector<PairKey> pairKeys_;
  std::size_t firstOverLimit_ = 0;  // the line of the pair past the limit, 0: none
};

ImportResult ListBuilder::build() {
  try {
    readPreamble();
    if (!textEnded_) chooseSeparator();
    if (!textEnded_ && !layoutRefused_) {
      readRecords();
      reportRepeatedPairs();
    }
  } catch (const TextDecodingError& error) {
    result_.diagnostics.error({source_, 0, 0}, error.what());
  }
  if (!commentRead_ && options_.comment) {
    SplitField comment;
    comment.text = *options_.comment;
    comment.anchors.push_back({0, 1, 1});
    const std::optional<std::size_t> bad = firstBadByte(comment.text);
    if (bad) {
      result_.diagnostics.error(
          {COMMENT_OPTION_SOURCE, 1, columnAsRead(comment.text, *bad)},
          "byte " + hexByte(static_cast<unsigned char>(comment.text[*bad])) + " is not UTF-8");
    } else {
      const std::string_view saved = source_;
      source_ = COMMENT_OPTION_SOURCE;
      readComment(comment);
      source_ = saved;
    }
  }
  if (firstOverLimit_ > 0 && !options_.split) result_.overLimit = {pairLines_, firstOverLimit_};
  result_.layout.separator = separator_.value_or("");
  result_.layout.separatorGuessed = separatorGuessed_;
  result_.layout.html = html_;
  if (result_.succeeded() && result_.list.pairs.empty()) {
    result_.diagnostics.error({source_, 0, 0},
                              "no pairs: a list needs at least one word and its definition");
  }
  return std::move(result_);
}

// The text stops at its first byte that is no UTF-8: the rest is most
// likely in the same other encoding, and one message with its cure says more
// than one for every accented letter.
void ListBuilder::reportBadByte(const BadByte& bad, std::string_view before,
                                std::string_view ahead) {
  std::string message = "byte " + hexByte(bad.byte) + " is not UTF-8";
  if (asRead_) {
    const std::string readings = likelyReadings(before, ahead);
    message += readings.empty() ? "; if the text is in another encoding, name it with --encoding"
                                : "; the text is in another encoding: " + readings;
  }
  result_.diagnostics.error(at(bad.place), message);
  textEnded_ = true;
}

bool ListBuilder::lineIsUtf8(std::string_view line, std::size_t lineNumber) {
  const std::optional<std::size_t> bad = firstBadByte(line);
  if (!bad) return true;
  // The line stays unread: the text ahead begins with it. Looking further
  // may move the window the line is a view of.
  const BadByte found{{lineNumber, columnAsRead(line, *bad)},
                      static_cast<unsigned char>(line[*bad])};
  const std::string before(line.substr(0, *bad));
  const std::string ahead(splitter_.peekText(*bad + READING_SAMPLE_BYTES).substr(*bad));
  reportBadByte(found, before, ahead);
  return false;
}

// A deliberate choice, written down in the manual's NOTES: the comment line
// ends the headers as the first pair line does. An export's first line is
// its comment, so every pair of an export is read as a pair, even one whose
// word looks like a "#name:value" header.
void ListBuilder::readPreamble() {
  while (const std::optional<std::string_view> line = splitter_.peekLine()) {
    const std::size_t number = splitter_.nextLineNumber();
    if (!lineIsUtf8(*line, number)) return;
    if (isBlank(*line) || (isHeaderLine(*line) && readHeader(*line, number))) {
      headersRead_ = headersRead_ || !isBlank(*line);
      splitter_.skipLine();
      continue;
    }
    if (isCommentLine(*line)) {
      readComment(lineField(*line, line->size() > 1 ? 2 : 1, number));
    } else if (isHeaderLine(*line)) {
      // A "#name:value" of no header's name: what it says is kept, as the
      // comment, and the import says so, since a header misspelt would
      // otherwise change the list in silence.
      constexpr std::string_view NO_HEADER =
          "no header is named so: the line is read as the list's comment";
      result_.diagnostics.change({source_, number, 0}, NO_HEADER, NO_HEADER);
      readComment(lineField(*line, 1, number));
    } else {
      return;
    }
    commentRead_ = true;
    splitter_.skipLine();
    return;
  }
}

// The headers that flashcard programs write at the top of their text
// exports: "#separator:", "#html:", "#columns:", "#NAME column:N" for the
// columns that hold no pair's text (GUID, note type, deck, tags) and those
// that give what all notes share; and lexibox's own. False for a line of
// any other name.
bool ListBuilder::readHeader(std::string_view line, std::size_t lineNumber) {
  const std::size_t colon = line.find(':');
  const std::string name = lowered(line.substr(1, colon - 1));
  const std::string_view value = line.substr(colon + 1);
  const LineColumn place{lineNumber, columnAsRead(line, colon + 1)};
  if (name == OWN_TEXT_HEADER_NAME && lowered(value) == OWN_TEXT_HEADER_VALUE) {
    converter_.setOrigin(TextOrigin::Own);
  } else if (name == HTML_HEADER_NAME) {
    html_ = options_.html || lowered(value) == "true";
  } else if (name == SEPARATOR_HEADER_NAME) {
    const auto named = headerSeparatorNamed(value);
    if (!named) {
      result_.diagnostics.error(at(place),
                                "this separator cannot be read; one character, or tab, comma, "
                                "semicolon, pipe, colon or space, can");
    } else if (!options_.separator) {
      separator_ = named;
    }
  } else {
    return isOneOf(name, SHARED_VALUE_HEADER_NAMES) || readColumnHeader(name, value, place);
  }
  return true;
}

bool ListBuilder::readColumnHeader(std::string_view name, std::string_view value,
                                   LineColumn place) {
  if (name == COLUMNS_HEADER_NAME) {
    columnNames_ = value;
    return true;
  }
  if (!name.ends_with(COLUMN_HEADER_SUFFIX) ||
      !isOneOf(name.substr(0, name.size() - COLUMN_HEADER_SUFFIX.size()), OTHER_COLUMN_NAMES)) {
    return false;
  }
  const std::optional<PairColumns> column = pairColumnsNamed("1," + std::string(value));
  if (!column && value != "1") {
    result_.diagnostics.error(at(place), "a column is a whole number from 1");
    return true;
  }
  const std::size_t number = column ? column->definition : 1;
  namedColumns_ = std::max(namedColumns_, number);
  otherColumns_.insert(number);
  return true;
}

void ListBuilder::readComment(const SplitField& comment) {
  std::string bytes;
  converter_.append(bytes, comment, 0, comment.text.size(), source_, TextRole::Comment);
  checkLength(bytes, comment.placeOf(0), "the comment");
  result_.list.comment = std::move(bytes);
}

LayoutQuery ListBuilder::layoutQuery() const {
  return {
      separator_ ? std::string_view(*separator_) : std::string_view(),
      options_.recordSeparator ? std::string_view(*options_.recordSeparator) : std::string_view(),
      neededFields(), html_};
}

// Without a separator given or named, the first records tell it: the one
// candidate that splits each of them into as many fields, two or more. Two
// that do are refused, since either could cut a field the other keeps
// whole; where none does, the one that splits the most alike is taken, and
// the records it does not fit are errors at their lines.
void ListBuilder::chooseSeparator() {
  sample_ = splitter_.peekText(SAMPLE_BYTES);
  sampleComplete_ = sample_.size() < SAMPLE_BYTES;
  // lexibox's own text parts its fields with TAB, whatever they hold.
  if (!separator_ && converter_.origin() == TextOrigin::Own) separator_.emplace(1, TAB);
  if (!separator_) {
    const SeparatorGuess guess =
        guessSeparator(sample_, sampleComplete_, layoutQuery(), SAMPLE_RECORDS);
    if (guess.fitting.size() > 1) return refuseUntoldSeparator(guess, layoutQuery());
    separatorGuessed_ = true;
    separator_ = !guess.fitting.empty() ? guess.fitting.front()
                                        : guess.likeliest.value_or(std::string(1, TAB));
  }
  if (options_.recordSeparator == separator_) {
    layoutRefused_ = true;
    result_.diagnostics.error({source_, 0, 0},
                              "the record separator is the one that parts the fields: cards on "
                              "one line need two different ones");
    return;
  }
  splitter_.setSeparator(*separator_);
  if (options_.recordSeparator) splitter_.setRecordSeparator(*options_.recordSeparator);
  placePairColumns();
  // A guessed separator holds every record to the first records' fields; a
  // given one is measured only for the message of a record that does not fit.
  if (separatorGuessed_) measureLayout();
}

// The fields a record holds: as many as the first records do, or, where
// the separator was guessed from records that differ, as most of them do.
void ListBuilder::measureLayout() {
  if (layoutMeasured_) return;
  layoutMeasured_ = true;
  const SampleSplit split = splitSample(sample_, sampleComplete_, layoutQuery(), SAMPLE_RECORDS);
  layoutFields_ = commonFieldCount(split);
  const std::size_t alike = layoutFields_;
  if (separatorGuessed_ && layoutFields_ == 0) layoutFields_ = mostCommonFieldCount(split);
  // A separator given or named that the records do not show: the errors
  // about their fields name the one they do, if it gives each the fields
  // a pair needs.
  if (alike != 0 || separatorGuessed_ || !separator_) return;
  const SeparatorGuess guess =
      guessSeparator(sample_, sampleComplete_, layoutQuery(), SAMPLE_RECORDS);
  if (guess.fitting.size() == 1 && guess.fitting.front() != *separator_) {
    LayoutQuery likely = layoutQuery();
    likely.separator = guess.fitting.front();
    if (commonFieldCount(splitSample(sample_, sampleComplete_, likely, SAMPLE_RECORDS)) ==
        neededFields()) {
      likelySeparator_ = guess.fitting.front();
    }
  }
}

void ListBuilder::refuseUntoldSeparator(const SeparatorGuess& guess, const LayoutQuery& query) {
  layoutRefused_ = true;
  const SampleSplit first = splitSample(sample_, sampleComplete_, query, 1);
  result_.diagnostics.error(
      {source_, first.lines.empty() ? 0 : first.lines.front(), 0},
      untoldSeparatorMessage({sample_, sampleComplete_, SAMPLE_RECORDS}, guess, query));
}

// The word and the definition are the first two columns that the headers
// leave, in order, as a flashcard program fills a note's fields from them;
// --columns says otherwise.
void ListBuilder::placePairColumns() {
  const std::string& separator = splitter_.separator();
  std::size_t column = 1;
  for (std::size_t from = 0; !columnNames_.empty() && from <= columnNames_.size(); ++column) {
    const std::size_t end = std::min(columnNames_.find(separator, from), columnNames_.size());
    if (isOneOf(columnName(std::string_view(columnNames_).substr(from, end - from)),
                OTHER_COLUMN_NAMES)) {
      otherColumns_.insert(column);
    }
    from = end + separator.size();
  }
  if (options_.columns) return;
  column = 1;
  const auto nextPairColumn = [&] {
    while (otherColumns_.contains(column)) ++column;
    return column++;
  };
  columns_.word = nextPairColumn();
  columns_.definition = nextPairColumn();
}

void ListBuilder::readRecords() {
  Record record;
  bool first = true;
  while (splitter_.nextRecord(record)) {
    if (record.problem) {
      result_.diagnostics.error(at(record.problem->place), record.problem->what);
      continue;
    }
    if (isEmptyRow(record)) continue;
    const bool names = first && isHeaderRow(record);
    first = false;
    if (!names) addPair(record);
  }
  if (const std::optional<BadByte>& bad = splitter_.badByte()) {
    // The splitter stopped at the byte, in the record's last field.
    const std::string before = record.count > 0 ? record.fields[record.count - 1].text : "";
    reportBadByte(*bad, before, splitter_.peekText(READING_SAMPLE_BYTES));
  }
}

// A blank line; in text from other programs also a row of separators only,
// which a spreadsheet writes for an empty row. Own text keeps it: it is the
// export of a pair whose word and definition are empty.
bool ListBuilder::isEmptyRow(const Record& record) const {
  if (record.count > 1 && converter_.origin() == TextOrigin::Own) return false;
  for (std::size_t i = 0; i < record.count; ++i) {
    if (record.fields[i].quoted || !isBlank(record.fields[i].text)) return false;
  }
  return true;
}

// A first row of column names: asked to be skipped, the names a
// "#columns:" header gives, or names a spreadsheet heads its columns with
// (said in the import's summary, and read as a pair with --no-header).
bool ListBuilder::isHeaderRow(const Record& record) {
  if (options_.header || isColumnNames(record)) {
    result_.layout.headerRowSkipped = true;
    return true;
  }
  // A text with headers says what its rows hold: a flashcard program's
  // export names its columns in "#columns:", if at all.
  if (options_.noHeader || headersRead_ || converter_.origin() == TextOrigin::Own ||
      record.count < neededFields()) {
    return false;
  }
  if (!looksLikeColumnNames(record.fields[columns_.word - 1].text,
                            record.fields[columns_.definition - 1].text)) {
    return false;
  }
  result_.layout.headerRowSkipped = true;
  result_.layout.headerRowGuessed = true;
  return true;
}

bool ListBuilder::isColumnNames(const Record& record) const {
  if (columnNames_.empty()) return false;
  std::string joined;
  for (std::size_t i = 0; i < record.count; ++i) {
    if (i > 0) joined += splitter_.separator();
    joined += record.fields[i].text;
  }
  return joined == columnNames_;
}

// How many columns the "#columns:" header names.
std::size_t ListBuilder::namedColumnCount() const {
  const std::string& separator = splitter_.separator();
  std::size_t count = 1;
  for (std::size_t at = columnNames_.find(separator); at != std::string::npos;
       at = columnNames_.find(separator, at + separator.size())) {
    ++count;
  }
  return count;
}

// Empty fields after the pair's columns are no column of their own (a
// spreadsheet pads its rows with separators); more fields than the pair's
// need --columns, or a header that names what they hold. Where the
// separator was guessed, a record splits into as many fields as the first
// records do, or it is an error at its line: a field it would cut is never
// taken for a column.
bool ListBuilder::fieldCountFits(Record& record) {
  const std::size_t needed = neededFields();
  while (record.count > needed && !record.fields[record.count - 1].quoted &&
         isBlank(record.fields[record.count - 1].text)) {
    --record.count;
  }
  const bool extrasNamed = options_.columns || record.count <= namedColumns_ ||
                           (!columnNames_.empty() && record.count <= namedColumnCount());
  const bool asTheOthers =
      !separatorGuessed_ || layoutFields_ == 0 || record.count == layoutFields_;
  if (record.count == needed || (record.count > needed && extrasNamed && asTheOthers)) return true;
  measureLayout();
  const FieldCountContext context{
      .columns = columns_,
      .query = layoutQuery(),
      .layoutFields = layoutFields_,
      .likelySeparator = likelySeparator_,
      .foreign = converter_.origin() == TextOrigin::Foreign,
      .separatorGuessed = separatorGuessed_,
      .sample = {sample_, sampleComplete_, SAMPLE_RECORDS},
  };
  const FieldCountProblem problem = fieldCountProblem(record, context);
  result_.diagnostics.error({source_, problem.place.line, problem.place.column}, problem.what);
  return false;
}

void ListBuilder::addPair(Record& record) {
  if (!fieldCountFits(record)) return;
  std::string word;
  std::string definition;
  const SplitField& wordField = record.fields[columns_.word - 1];
  const SplitField& definitionField = record.fields[columns_.definition - 1];
  const std::size_t errorsBefore = result_.diagnostics.errorCount();
  convertField(word, wordField, TextRole::Word);
  const bool wordRefused = result_.diagnostics.errorCount() > errorsBefore;
  convertField(definition, definitionField, TextRole::Definition);
  checkLength(word, wordField.placeOf(0), "the word");
  checkLength(definition, definitionField.placeOf(0), "the definition");
  // A pair from another program whose word is empty (an empty cell, blanks,
  // what --substitute dropped) could never be asked: it is left out, and
  // counted, with the line of the first. An empty definition stays. A word
  // emptied by its errors needs no word more: the import fails on them.
  if (word.empty() && !wordRefused && converter_.origin() == TextOrigin::Foreign) {
    constexpr std::string_view LEFT_OUT = "pair left out: its word is empty";
    result_.diagnostics.change({source_, record.line, 0}, LEFT_OUT, LEFT_OUT);
    return;
  }
  if (++pairLines_ == static_cast<std::size_t>(MAX_WORDS) + 1) firstOverLimit_ = record.line;
  if (pairLines_ > static_cast<std::size_t>(MAX_WORDS) && !options_.split) return;
  WordPair pair(std::move(word), std::move(definition));
  // A pair refused for its texts is not the one it would be.
  if (converter_.origin() == TextOrigin::Foreign &&
      result_.diagnostics.errorCount() == errorsBefore) {
    const std::size_t wordHash = std::hash<std::string>{}(pair.first);
    const std::size_t hash = wordHash ^ (std::hash<std::string>{}(pair.second) + 0x9e3779b9 +
                                         (wordHash << 6) + (wordHash >> 2));
    pairKeys_.push_back({hash, result_.list.pairs.size(), record.line});
  }
  result_.list.pairs.push_back(std::move(pair));
}

// Two cards of another program that come out as the same pair (pictures
// once read as nothing, a sound dropped) would be asked as one word twice:
// the import says so, in the order of the lines. An export keeps every pair
// it has, repeated or not, and says nothing. The pairs are told apart by
// their hashes once all are read, which costs no memory of its own per pair
// beyond its key.
void ListBuilder::reportRepeatedPairs() {
  std::sort(pairKeys_.begin(), pairKeys_.end(), [](const PairKey& a, const PairKey& b) {
    return std::tie(a.hash, a.index) < std::tie(b.hash, b.index);
  });
  std::vector<std::pair<std::size_t, std::size_t>> repeats;  // a line, and the line it repeats
  std::vector<const PairKey*> firsts;  // the pairs of one hash not seen before, in order
  for (std::size_t start = 0; start < pairKeys_.size();) {
    std::size_t end = start + 1;
    while (end < pairKeys_.size() && pairKeys_[end].hash == pairKeys_[start].hash) ++end;
    firsts.clear();
    for (std::size_t i = start; i < end; ++i) {
      const PairKey& key = pairKeys_[i];
      const auto first = std::find_if(firsts.begin(), firsts.end(), [&](const PairKey* earlier) {
        return result_.list.pairs[earlier->index] == result_.list.pairs[key.index];
      });
      if (first == firsts.end()) {
        firsts.push_back(&key);
      } else {
        repeats.emplace_back(key.line, (*first)->line);
      }
    }
    start = end;
  }
  std::sort(repeats.begin(), repeats.end());
  constexpr std::string_view REPEATED = "repeated pair";
  for (const auto& [line, firstLine] : repeats) {
    result_.diagnostics.change(
        {source_, line, 0}, REPEATED,
        "a pair repeated (here that of line " + std::to_string(firstLine) + ")");
  }
  pairKeys_ = {};
}

// A text takes no more room than it needs: a list of 1,000 of the longest
// texts would otherwise hold nearly twice its size while it is saved. The
// conversion goes into one buffer kept from field to field, and the text is
// a copy of its exact size, so that the heap is not left with holes of
// every size between.
void ListBuilder::convertField(std::string& bytes, const SplitField& field, TextRole role) {
  scratch_.clear();
  const SplitField* text = &field;
  pictures_.clear();
  if (html_) {
    // The text the flashcard program shows; a message names the field's start.
    HtmlText html = htmlToText(field.text);
    if (html.overNested) {
      result_.diagnostics.error(at(field.placeOf(*html.overNested)),
                                "this tag nests the field's HTML more than " +
                                    std::to_string(MOST_NESTED_HTML_ELEMENTS) +
                                    " elements deep, which no card needs: the field is not read");
    }
    shown_.text = std::move(html.text);
    shown_.quoted = field.quoted;
    const FieldAnchor start = field.anchors.front();
    shown_.anchors.assign(1, FieldAnchor{shown_.text.size(), start.line, start.column});
    pictures_ = std::move(html.pictures);
    text = &shown_;
  }
  // An export's text is a list's own: what looks like a card's markup there
  // is the text of a word.
  if (converter_.origin() == TextOrigin::Foreign && readMarkup(*text)) text = &read_;
  converter_.append(scratch_, *text, 0, text->text.size(), source_, role);
  bytes.assign(scratch_);
}

// What a card of a flashcard program shows, as the text the learner types
// (see readCardMarkup); each kind of change is told once, with its count.
// True when the text to convert is no longer the field's but read_.
bool ListBuilder::readMarkup(const SplitField& field) {
  const CardMarkup markup = readCardMarkup(field, pictures_, read_);
  noteMarkup(field, markup.droppedSounds, "sound dropped beside the text: a quiz cannot play it");
  noteMarkup(field, markup.clozeDeletions, "cloze deletion read as its answer");
  if (markup.shown == CardMarkup::Shown::PictureNames) {
    noteMarkup(field, {1, 0}, "a field of pictures alone read as their file names");
  } else if (markup.shown == CardMarkup::Shown::SoundNames) {
    noteMarkup(field, {1, 0}, "a field of sounds alone read as their file names");
  }
  return markup.rewritten;
}

void ListBuilder::noteMarkup(const SplitField& field, const MarkupSeen& seen,
                             std::string_view what) {
  if (seen.count == 0) return;
  const TextPlace place = at(field.placeOf(seen.first));
  for (std::size_t i = 0; i < seen.count; ++i) result_.diagnostics.change(place, what, what);
}

void ListBuilder::checkLength(const std::string& bytes, LineColumn place, std::string_view what) {
  if (bytes.size() <= MAX_TEXT_BYTES) return;
  result_.diagnostics.error(at(place), std::string(what) + " is " + std::to_string(bytes.size()) +
                                           " bytes long: a list file holds at most " +
                                           std::to_string(MAX_TEXT_BYTES) + " bytes in a text");
}

}  // namespace

ImportResult buildList(ByteSource& raw, std::string_view source, const ImportOptions& options) {
  std::optional<Utf8Input> utf8;
  try {
    utf8.emplace(raw, options.encoding);
  } catch (const TextDecodingError& error) {
    ImportResult result;
    result.diagnostics.error({source, 0, 0}, error.what());
    return result;
  }
  ListBuilder builder(*utf8, source, options, utf8->encoding() == UTF8);
  if (utf8->shownByZeroBytes()) {
    builder.noteInput("read as " + utf8->encoding() +
                      ", which its bytes 0 show, though it has no byte-order mark");
  }
  return builder.build();
}

}  // namespace lexibox
