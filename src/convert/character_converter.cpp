// SPDX-License-Identifier: MIT
#include "convert/character_converter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "convert/cp437_glyphs.h"
#include "convert/unicode_text.h"
#include "text/combining_mark_run.h"
#include "text/control_byte_effects.h"
#include "text/control_bytes.h"
#include "text/cp437.h"
#include "text/substitutions.h"

namespace lexibox {
namespace {

constexpr auto DOUBLE_QUOTE = static_cast<unsigned char>(QUOTE);
using control::CARRIAGE_RETURN;
using control::LINE_FEED;
// A list file's data ends at this byte, so no text may hold it.
constexpr std::uint8_t END_OF_DATA = control::END_OF_FILE;
constexpr char32_t LAST_CONTROL = 0x1F;
constexpr unsigned char FIRST_MARK_LEAD = 0xCC;
constexpr char32_t DELETE = 0x7F;

bool isPrintableAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F;
}

bool isField(TextRole role) {
  return role != TextRole::Comment;
}

// True for the bytes that pass unchanged and unchecked in `role`.
bool passesAsIs(unsigned char byte, TextRole role) {
  return isPrintableAscii(byte) && (!isField(role) || byte != DOUBLE_QUOTE);
}

// The end of the run of bytes from `from` that pass as they are in `role`,
// at most `end`. Most of a text is such runs: a look-up a byte, with the
// role weighed once for the run rather than at each byte.
std::size_t endOfPassingRun(std::string_view text, std::size_t from, std::size_t end,
                            TextRole role) {
  using ByteSet = std::array<bool, 256>;
  static const std::array<ByteSet, 2> passing = [] {
    std::array<ByteSet, 2> sets{};
    for (std::size_t byte = 0; byte < sets[0].size(); ++byte) {
      sets[0][byte] = passesAsIs(static_cast<unsigned char>(byte), TextRole::Word);
      sets[1][byte] = passesAsIs(static_cast<unsigned char>(byte), TextRole::Comment);
    }
    return sets;
  }();
  const ByteSet& passes = passing[isField(role) ? 0 : 1];
  while (from < end && passes[static_cast<unsigned char>(text[from])]) ++from;
  return from;
}

// Why a character that stands for no byte at all cannot be stored.
Refusal refusalWithoutByte(char32_t codePoint) {
  if (codePoint == 0) {
    // UTF-16 and UTF-32 show by their bytes 0 at the start and are read as
    // such (see Utf8Input): a byte 0 here is in text that is neither.
    return Refusal{"cannot be stored: a list file drops its bytes 0", {}};
  }
  return Refusal{"has no code page 437 form", "add --substitute to store the nearest it has"};
}

// Why a character that stands for `byte` cannot be stored in a text of
// `role`; nothing when it can. Own text takes every glyph and control code
// back to its byte; foreign text takes no control code but a line break in a
// definition, and no glyph of a byte the screen would carry out.
std::optional<Refusal> refusal(char32_t codePoint, std::uint8_t byte, TextRole role,
                               TextOrigin origin) {
  if (byte == END_OF_DATA)
    return Refusal{"cannot be stored: its byte 26 ends a list file's data", {}};
  if (isField(role) && byte == DOUBLE_QUOTE) {
    return Refusal{"cannot be stored: a double quote ends a word or definition in a list file",
                   "add --substitute to store it as '"};
  }
  // A comment is one line, as the dialogues type it (see the manual's NOTES):
  // read back, a CR would end it early, and an LF at its end would take the
  // writer's CR into the line.
  if (role == TextRole::Comment && (byte == LINE_FEED || byte == CARRIAGE_RETURN)) {
    return Refusal{"cannot be stored in the comment, which is one line", {}};
  }
  if (origin == TextOrigin::Own) return std::nullopt;
  if (codePoint == LINE_FEED) {
    if (role == TextRole::Definition) return std::nullopt;
    return Refusal{"is a line break, which a word cannot hold: the answer is typed on one line",
                   "add --substitute to store it as a blank"};
  }
  if (codePoint <= LAST_CONTROL || codePoint == DELETE) {
    return Refusal{"is a control character, which text from other programs does not hold",
                   "if this file came from lexibox export, add --glyphs"};
  }
  if (const auto control = controlByteEffect(byte)) {
    return Refusal{"cannot be stored: its byte " + std::to_string(byte) + " " +
                       std::string(control->words) + " when the quiz shows it",
                   "if this file came from lexibox export, add --glyphs"};
  }
  return std::nullopt;
}

// The byte a character stands for in text of `origin`: a control code is
// its own byte only in own text, where the export's glyphs come back too.
std::optional<std::uint8_t> byteFor(char32_t codePoint, TextOrigin origin) {
  if (origin == TextOrigin::Foreign && (codePoint <= LAST_CONTROL || codePoint == DELETE)) {
    return codePoint == 0 ? std::nullopt : std::optional<std::uint8_t>(codePoint);
  }
  return glyphToCp437(codePoint);
}

// A letter or sign of U+00A1 to U+02FF but the soft hyphen: where code page
// 437 has one, its byte is above 127, so that no mode refuses it, and no
// character of the range is a blank, invisible or a combining mark.
bool isPlainLatinLetter(char32_t codePoint) {
  constexpr char32_t NO_BREAK_SPACE = 0xA0;
  constexpr char32_t SOFT_HYPHEN = 0xAD;
  constexpr char32_t FIRST_MARK = 0x300;
  return codePoint > NO_BREAK_SPACE && codePoint < FIRST_MARK && codePoint != SOFT_HYPHEN;
}

// The byte of the two-byte character at `at` of `text` when it is a plain
// Latin letter or sign (see above) that code page 437 has and no combining
// mark follows it; 0 otherwise. Most of an accented text is such letters, so
// they are told apart from the lead and the following bytes alone.
std::uint8_t plainLatinByte(std::string_view text, std::size_t at, std::size_t end) {
  constexpr unsigned char FIRST_TWO_BYTE_LEAD = 0xC2;
  static const std::array<std::uint8_t, 0x300> bytes = [] {
    std::array<std::uint8_t, 0x300> table{};
    for (char32_t c = 0; c < table.size(); ++c) {
      if (isPlainLatinLetter(c)) table[c] = glyphToCp437(c).value_or(0);
    }
    return table;
  }();
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < FIRST_TWO_BYTE_LEAD || lead >= FIRST_MARK_LEAD || at + 1 >= end) return 0;
  const auto next = static_cast<unsigned char>(text[at + 1]);
  if ((next & 0xC0u) != 0x80u) return 0;
  if (at + 2 < end && static_cast<unsigned char>(text[at + 2]) >= FIRST_MARK_LEAD) return 0;
  return bytes[(lead & 0x1Fu) << 6 | (next & 0x3Fu)];
}

// The character at `offset` of text that its caller has checked to be
// well-formed UTF-8. Should a byte there be none all the same, it stands for
// U+FFFD, which code page 437 lacks, so that it is refused in its place
// rather than read as a character it is not.
DecodedCharacter characterAt(std::string_view text, std::size_t offset) {
  constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
  return decodeUtf8(text, offset).value_or(DecodedCharacter{REPLACEMENT_CHARACTER, 1});
}

// A blank other than the plain one, or a character that does not show.
bool isBlankOrInvisible(char32_t codePoint) {
  if (codePoint < 0xA0) return false;
  const CharacterKind kind = characterKind(codePoint);
  return kind == CharacterKind::SpaceSeparator || kind == CharacterKind::Invisible;
}

bool isStorable(std::string_view bytes, TextRole role, TextOrigin origin) {
  for (const char byte : bytes) {
    const auto value = static_cast<std::uint8_t>(byte);
    if (value == 0 || refusal(cp437ToUnicode(value), value, role, origin)) return false;
  }
  return true;
}

}  // namespace

std::string describeCharacter(char32_t codePoint) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
  const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
  const CharacterKind kind = characterKind(codePoint);
  // These would not show, or not on their own.
  if (control || kind == CharacterKind::SpaceSeparator || kind == CharacterKind::Invisible ||
      kind == CharacterKind::Mark) {
    return number;
  }
  std::string text = "'";
  appendUtf8(text, codePoint);
  return text + "' (" + number + ")";
}

void CharacterConverter::append(std::string& out, const SplitField& field, std::size_t begin,
                                std::size_t end, std::string_view source, TextRole role) {
  const std::size_t start = out.size();
  drops_.clear();
  blanks_.clear();
  appendText(out, field, begin, end, source, role);
  refusals_.end();
  if (origin_ == TextOrigin::Foreign && isField(role)) {
    dropEndBlanks(out, start);
  } else {
    noteBlanks(start, out.size());
  }
  closeGapsOfDrops(out, start);
}

// In text from other programs the blanks at a field's ends are dropped,
// quoted or not, those that another space became included: a spreadsheet
// cell keeps a blank typed after a word unseen, and the learner, typing the
// word as it shows, could never answer it right.
void CharacterConverter::dropEndBlanks(std::string& out, std::size_t start) {
  const std::size_t first = std::min(out.find_first_not_of(BLANK, start), out.size());
  const std::size_t last = first == out.size() ? first : out.find_last_not_of(BLANK) + 1;
  noteBlanks(first, last);
  out.erase(last);
  out.erase(start, first - start);
  for (std::size_t& drop : drops_) drop = std::clamp(drop, first, last) - (first - start);
}

// The other spaces stored as plain blanks, each where it now stands in the
// text from `first` to `last`, or else dropped at one of its ends.
void CharacterConverter::noteBlanks(std::size_t first, std::size_t last) {
  for (const StoredBlank& blank : blanks_) {
    const bool kept = blank.at >= first && blank.at < last;
    note(blank.place, describeCharacter(blank.codePoint) +
                          (kept ? " stored as a plain blank" : " dropped at a field's end"));
  }
}

// Where a character between two blanks was dropped (an emoji in "le 👍
// chien"), the blanks around it become one: the text shows as one blank
// what the learner would type as one. Blanks the text had elsewhere stay.
void CharacterConverter::closeGapsOfDrops(std::string& out, std::size_t start) const {
  for (auto drop = drops_.rbegin(); drop != drops_.rend(); ++drop) {
    std::size_t first = std::min(*drop, out.size());
    std::size_t last = first;
    while (first > start && out[first - 1] == BLANK) --first;
    while (last < out.size() && out[last] == BLANK) ++last;
    if (last - first > 1) out.erase(first + 1, last - first - 1);
  }
}

void CharacterConverter::appendText(std::string& out, const SplitField& field, std::size_t begin,
                                    std::size_t end, std::string_view source, TextRole role) {
  const std::string_view text(field.text);
  FieldPlaces places(field);
  // Marks in a row past the bound of the Stream-Safe Text Format are
  // reported once, at the first of them, and left out, so that normalising
  // never reorders more than a bounded run.
  CombiningMarkRun marks;
  bool runReported = false;
  const auto withinBound = [&](char32_t codePoint, std::size_t offset) {
    if (marks.take(codePoint)) {
      runReported = false;
      return true;
    }
    if (!runReported) {
      refusals_.end();
      const LineColumn where = places.placeOf(offset);
      diagnostics_.error(
          TextPlace{source, where.line, where.column},
          "more than " + std::to_string(MOST_COMBINING_MARKS) + " combining marks in a row");
      runReported = true;
    }
    return false;
  };
  std::size_t i = begin;
  while (i < end) {
    std::size_t run = endOfPassingRun(text, i, end, role);
    if (run == end) {
      out.append(text.substr(i, run - i));
      return;
    }
    if (const std::uint8_t byte = plainLatinByte(text, run, end)) {
      out.append(text.substr(i, run - i));
      out += static_cast<char>(byte);
      i = run + 2;
      continue;
    }
    DecodedCharacter character = characterAt(text, run);
    // An accent after a plain letter belongs to that letter.
    if (run > i && isNonStarter(character.codePoint)) {
      --run;
      character = characterAt(text, run);
    }
    out.append(text.substr(i, run - i));
    if (!withinBound(character.codePoint, run)) {
      i = run + character.length;
      continue;
    }
    // A character and the combining marks after it are normalised together.
    std::size_t next = run + character.length;
    std::size_t kept = next;
    // Below the lead byte of U+0300 no character is a combining mark.
    while (next < end && static_cast<unsigned char>(text[next]) >= FIRST_MARK_LEAD) {
      const DecodedCharacter mark = characterAt(text, next);
      if (!isNonStarter(mark.codePoint)) break;
      if (withinBound(mark.codePoint, next)) kept = next + mark.length;
      next += mark.length;
    }
    const bool alone = kept == run + character.length;
    if (alone && isPlainLatinLetter(character.codePoint)) {
      // Most accented text: one look-up, no refusal to weigh.
      if (const auto byte = glyphToCp437(character.codePoint)) {
        out += static_cast<char>(*byte);
        i = next;
        continue;
      }
    }
    if (alone && glyphToCp437(character.codePoint)) {
      appendCharacter(out, character.codePoint, places, {run, next}, source, role);
    } else {
      // Normalising a lone character only helps one that code page 437 lacks
      // (the Angstrom sign is Å, the ohm sign Ω). The marks left after it are
      // placed where the cluster's marks began.
      const std::size_t marksBegin =
          isNonStarter(character.codePoint) ? run : run + character.length;
      const std::string composed = toNfc(text.substr(run, kept - run));
      for (std::size_t c = 0; c < composed.size();) {
        const DecodedCharacter part = characterAt(composed, c);
        const std::size_t at = isNonStarter(part.codePoint) ? marksBegin : run;
        appendCharacter(out, part.codePoint, places, {at, next}, source, role);
        c += part.length;
      }
    }
    i = next;
  }
}

void CharacterConverter::appendCharacter(std::string& out, char32_t codePoint, FieldPlaces& places,
                                         RefusedSpan read, std::string_view source, TextRole role) {
  read.stored = out.size();
  const auto place = [&] {
    const LineColumn where = places.placeOf(read.begin);
    return TextPlace{source, where.line, where.column};
  };
  if (origin_ == TextOrigin::Foreign && isBlankOrInvisible(codePoint) &&
      takeBlankOrInvisible(out, codePoint, place())) {
    return;
  }
  const std::optional<std::uint8_t> byte = byteFor(codePoint, origin_);
  if (!byte) {
    refuse(out, codePoint, refusalWithoutByte(codePoint), false, place(), read, role);
    return;
  }
  if (const std::optional<Refusal> why = refusal(codePoint, *byte, role, origin_)) {
    refuse(out, codePoint, *why, true, place(), read, role);
    return;
  }
  out += static_cast<char>(*byte);
}

void CharacterConverter::refuse(std::string& out, char32_t codePoint, const Refusal& why,
                                bool hasByte, const TextPlace& place, const RefusedSpan& read,
                                TextRole role) {
  if (substitute_ && substitute(out, codePoint, hasByte, place, role)) return;
  std::string message = why.why;
  if (!why.hint.empty() && !(substitute_ && why.hint.starts_with("add --substitute"))) {
    message += "; " + why.hint;
  }
  refusals_.add(place, read, codePoint, message);
}

// In text from other programs a blank of another width is a plain blank, and
// a format character (a zero-width space or joiner, a direction mark, a
// byte-order mark in mid-text) is dropped: typed answers hold neither, so a
// word that kept one could never be answered right.
bool CharacterConverter::takeBlankOrInvisible(std::string& out, char32_t codePoint,
                                              const TextPlace& place) {
  const CharacterKind kind = characterKind(codePoint);
  if (kind == CharacterKind::SpaceSeparator && codePoint != ' ') {
    // Noted once the field's ends are known (see noteBlanks).
    blanks_.push_back({out.size(), place, codePoint});
    out += ' ';
    return true;
  }
  if (kind == CharacterKind::Invisible) {
    drops_.push_back(out.size());
    note(place, describeCharacter(codePoint) + " dropped: it does not show");
    return true;
  }
  return false;
}

// With --substitute: the table's stand-in or the letter without its accent;
// else, for a character code page 437 lacks, nothing at all for a combining
// mark (q and U+0301 is q) or a symbol (emoji), which carry no letter.
// Letters, digits and punctuation without a stand-in stay errors.
bool CharacterConverter::substitute(std::string& out, char32_t codePoint, bool hasByte,
                                    const TextPlace& place, TextRole role) {
  if (const auto stored = substituteFor(codePoint); stored && isStorable(*stored, role, origin_)) {
    out += *stored;
    std::string shown;
    appendCp437AsUtf8(shown, *stored);
    note(place, describeCharacter(codePoint) + " stored as '" + shown + "'");
    return true;
  }
  const CharacterKind kind = characterKind(codePoint);
  if (hasByte || (kind != CharacterKind::Mark && kind != CharacterKind::Symbol)) return false;
  drops_.push_back(out.size());
  note(place, describeCharacter(codePoint) + " dropped: code page 437 has no form of it");
  return true;
}

void CharacterConverter::note(const TextPlace& place, const std::string& what) {
  refusals_.end();
  diagnostics_.change(place, what, what);
}

}  // namespace lexibox
