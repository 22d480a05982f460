// SPDX-License-Identifier: MIT
#include "convert/list_text_reader.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "convert/character_converter.h"
#include "convert/column_counter.h"
#include "convert/cp437_glyphs.h"
#include "convert/text_lines.h"
#include "convert/unicode_text.h"
#include "lists/vocab_list.h"

namespace lexibox {
namespace {

constexpr char TAB = '\t';
constexpr char COMMA = ',';
constexpr char QUOTE = '"';
constexpr std::size_t PAIR_FIELDS = 2;

// A field of a pair line in code page 437, with where it began.
struct ReadField {
  std::string bytes;
  TextPlace place;
};

bool isBlank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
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

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The format a "#separator:" value names; nothing for a separator lists cannot use.
std::optional<TextFormat> separatorFormat(std::string_view value) {
  const std::string name = lowered(value);
  if (name == "tab" || name == "\t") return TextFormat::Tab;
  if (name == "comma" || name == ",") return TextFormat::Comma;
  return std::nullopt;
}

// The format of the first pair line: quoted or without a TAB, comma-separated.
TextFormat detectFormat(std::string_view line) {
  if (line.starts_with(QUOTE)) return TextFormat::Comma;
  if (line.find(TAB) != std::string_view::npos) return TextFormat::Tab;
  if (line.find(COMMA) != std::string_view::npos) return TextFormat::Comma;
  return TextFormat::Tab;
}

std::string hexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// Reads one import's text, line by line, into a list.
class ListTextReader {
 public:
  ListTextReader(std::string_view input, std::string_view source, const ImportOptions& options)
      : lines_(input),
        source_(source),
        options_(options),
        format_(options.format),
        converter_(options.substitute, result_.diagnostics) {}

  ImportResult read();

 private:
  bool nextLine();
  std::string_view prepare(std::string_view raw, const TextPlace& place, std::string& buffer);
  void readPreambleLine();
  void readHeader();
  void readComment(std::string_view text, std::size_t from, const TextPlace& place);
  void readPairLine();
  void readTabLine();
  void readCommaLine();
  bool readQuotedField(ReadField& field, std::size_t& position);
  void addPair(std::vector<ReadField>& fields, std::size_t lineNumber);
  void checkLength(const ReadField& field, std::string_view what);
  TextPlace here(std::size_t offset = std::string_view::npos);

  ImportResult result_;
  TextLines lines_;
  std::string_view source_;
  const ImportOptions& options_;
  TextFormat format_;
  CharacterConverter converter_;
  bool inPairs_ = false;       // the comment line or the first pair line has been read
  bool commentRead_ = false;   // the input had a comment line
  std::size_t pairLines_ = 0;  // pair lines read, those over the limit included
  std::string_view line_;      // the current line, well-formed and normalised
  std::size_t lineNumber_ = 0;
  std::string_view ending_;  // the current line's end as it stood in the input
  std::string buffer_;       // holds line_ when it had to be changed
  ColumnCounter columns_;
};

ImportResult ListTextReader::read() {
  while (nextLine()) {
    if (isBlank(line_)) continue;
    if (inPairs_) {
      readPairLine();
    } else {
      readPreambleLine();
    }
  }
  if (!commentRead_ && options_.comment) {
    std::string buffer;
    const TextPlace place{COMMENT_OPTION_SOURCE, 1, 0};
    readComment(prepare(*options_.comment, place, buffer), 0, place);
  }
  if (result_.succeeded() && result_.list.pairs.empty()) {
    result_.diagnostics.error({source_, 0, 0},
                              "no pairs: a list needs at least one word and its definition");
  }
  return std::move(result_);
}

TextPlace ListTextReader::here(std::size_t offset) {
  TextPlace place{source_, lineNumber_, 0};
  if (offset != std::string_view::npos)
    place.column = columns_.columnOf(lineNumber_, line_, offset);
  return place;
}

bool ListTextReader::nextLine() {
  const std::optional<TextLine> line = lines_.next();
  if (!line) return false;
  lineNumber_ = line->number;
  ending_ = line->ending;
  line_ = prepare(line->text, here(), buffer_);
  return true;
}

// True when `text` is well-formed UTF-8 of characters that all have a byte:
// such text is in NFC already, as no glyph of code page 437 is a combining
// mark or changes under normalisation.
bool isPlainCp437Text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto character = decodeUtf8(text, i);
    if (!character || !cp437ByteFor(character->codePoint)) return false;
    i += character->length;
  }
  return true;
}

// `raw` as well-formed NFC text: each byte that is no UTF-8 is reported and
// left out, so that the rest of the line is still checked.
std::string_view ListTextReader::prepare(std::string_view raw, const TextPlace& place,
                                         std::string& buffer) {
  if (isStableUtf8(raw) || isPlainCp437Text(raw)) return raw;
  std::string wellFormed;
  wellFormed.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    if (const auto character = decodeUtf8(raw, i)) {
      wellFormed.append(raw.substr(i, character->length));
      i += character->length;
      continue;
    }
    TextPlace at = place;
    at.column = columns_.columnOf(place.line, raw, i);
    result_.diagnostics.error(
        at, "byte " + hexByte(static_cast<unsigned char>(raw[i])) + " is not UTF-8");
    ++i;
  }
  buffer = toNfc(wellFormed);
  return buffer;
}

// A deliberate choice, written down in the manual's NOTES: the comment line
// ends the headers as the first pair line does. An export's first line is
// its comment, so every pair of an export is read as a pair, even one whose
// word looks like a "#name:value" header.
void ListTextReader::readPreambleLine() {
  if (isCommentLine(line_)) {
    readComment(line_, line_.size() > 1 ? 2 : 1, here());
    commentRead_ = true;
    inPairs_ = true;
  } else if (isHeaderLine(line_)) {
    readHeader();
  } else {
    inPairs_ = true;
    readPairLine();
  }
}

void ListTextReader::readHeader() {
  const std::size_t colon = line_.find(':');
  if (lowered(line_.substr(1, colon - 1)) != "separator") return;
  const auto named = separatorFormat(line_.substr(colon + 1));
  if (!named) {
    result_.diagnostics.error(here(colon + 1),
                              "this separator cannot be read: only tab and comma can");
  } else if (options_.format == TextFormat::Detect) {
    format_ = *named;
  }
}

void ListTextReader::readComment(std::string_view text, std::size_t from, const TextPlace& place) {
  ReadField comment{{}, place};
  converter_.append(comment.bytes, text, from, text.size(), place, TextRole::Comment);
  comment.place.column = characterColumn(text, from);
  checkLength(comment, "the comment");
  result_.list.comment = std::move(comment.bytes);
}

void ListTextReader::readPairLine() {
  if (format_ == TextFormat::Detect) format_ = detectFormat(line_);
  if (format_ == TextFormat::Tab) {
    readTabLine();
  } else {
    readCommaLine();
  }
}

void ListTextReader::readTabLine() {
  std::vector<ReadField> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = std::min(line_.find(TAB, start), line_.size());
    ReadField& field = fields.emplace_back(ReadField{{}, here(start)});
    converter_.append(field.bytes, line_, start, tab, here(), TextRole::Field);
    if (tab == line_.size()) break;
    start = tab + 1;
  }
  addPair(fields, lineNumber_);
}

void ListTextReader::readCommaLine() {
  const std::size_t firstLine = lineNumber_;
  std::vector<ReadField> fields;
  std::size_t position = 0;
  while (true) {
    ReadField& field = fields.emplace_back(ReadField{{}, here(position)});
    if (position < line_.size() && line_[position] == QUOTE) {
      if (!readQuotedField(field, position)) return;
      if (position == line_.size()) break;
      if (line_[position] != COMMA) {
        result_.diagnostics.error(
            here(position), "only a comma or the line's end may follow a closing double quote");
        return;
      }
    } else {
      const std::size_t comma = std::min(line_.find(COMMA, position), line_.size());
      converter_.append(field.bytes, line_, position, comma, here(), TextRole::Field);
      if (comma == line_.size()) break;
      position = comma;
    }
    ++position;
  }
  addPair(fields, firstLine);
}

// Reads the quoted field at `position`, which may run over several lines;
// `position` ends after its closing quote. False when it is never closed.
bool ListTextReader::readQuotedField(ReadField& field, std::size_t& position) {
  const TextPlace opening = here(position);
  ++position;
  while (true) {
    const std::size_t quote = line_.find(QUOTE, position);
    if (quote == std::string_view::npos) {
      converter_.append(field.bytes, line_, position, line_.size(), here(), TextRole::Field);
      const std::string ending(ending_);
      if (ending.empty() || !nextLine()) {
        result_.diagnostics.error(opening, "this double quote opens a field that is never closed");
        return false;
      }
      field.bytes += ending;  // the line end inside the field is part of it
      position = 0;
      continue;
    }
    converter_.append(field.bytes, line_, position, quote, here(), TextRole::Field);
    if (quote + 1 < line_.size() && line_[quote + 1] == QUOTE) {
      // Two double quotes stand for one double quote character of the field.
      converter_.append(field.bytes, line_, quote, quote + 1, here(), TextRole::Field);
      position = quote + 2;
      continue;
    }
    position = quote + 1;
    return true;
  }
}

void ListTextReader::addPair(std::vector<ReadField>& fields, std::size_t lineNumber) {
  if (fields.size() != PAIR_FIELDS) {
    result_.diagnostics.error({source_, lineNumber, 0},
                              "a pair line holds two fields, the word and the definition; this one "
                              "holds " +
                                  std::to_string(fields.size()));
    return;
  }
  checkLength(fields[0], "the word");
  checkLength(fields[1], "the definition");
  if (++pairLines_ > static_cast<std::size_t>(MAX_WORDS)) {
    if (pairLines_ == static_cast<std::size_t>(MAX_WORDS) + 1) {
      result_.diagnostics.error({source_, lineNumber, 0}, "more than " + std::to_string(MAX_WORDS) +
                                                              " pairs: a list holds at most " +
                                                              std::to_string(MAX_WORDS));
    }
    return;
  }
  result_.list.pairs.emplace_back(std::move(fields[0].bytes), std::move(fields[1].bytes));
}

void ListTextReader::checkLength(const ReadField& field, std::string_view what) {
  if (field.bytes.size() <= MAX_TEXT_BYTES) return;
  result_.diagnostics.error(field.place, std::string(what) + " is " +
                                             std::to_string(field.bytes.size()) +
                                             " bytes long: a list file holds at most " +
                                             std::to_string(MAX_TEXT_BYTES) + " a text");
}

}  // namespace

ImportResult importListText(std::string_view input, std::string_view source,
                            const ImportOptions& options) {
  return ListTextReader(input, source, options).read();
}

}  // namespace lexibox
