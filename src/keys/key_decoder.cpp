// SPDX-License-Identifier: MIT
#include "keys/key_decoder.h"

#include <array>

#include "keys/builtin_key_sequences.h"
#include "keys/combining_marks.h"
#include "text/control_bytes.h"
#include "text/cp437.h"

namespace lexibox {
namespace {

constexpr std::uint8_t ESC = chars::ESC;
using control::DEL;
using control::NUL;
// Ctrl+@ (Ctrl+Space) reaches a PC program as this extended key.
constexpr std::uint8_t NUL_SCAN = 3;

// The letter keys row by row, with the scan code of each row's first key.
struct LetterRow {
  std::string_view letters;
  std::uint8_t firstScan;
};
constexpr std::array<LetterRow, 3> LETTER_ROWS{
    {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}}};

bool isPrintableAscii(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x7E;
}
bool isParameterByte(std::uint8_t byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
bool isIntermediateByte(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool isFinalByte(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
bool isContinuationByte(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}
bool isControlByte(std::uint8_t byte) {
  return byte < 0x20 || byte == DEL;
}

// Marks kept after one character; more can make no character of code page
// 437, and the rest of such a run is taken into the same key unseen.
constexpr std::size_t MOST_MARKS = 16;

Key plainKey(std::uint8_t byte) {
  if (byte == DEL) return Key::character(chars::BACKSPACE);
  if (byte == NUL) return Key::scan(NUL_SCAN);
  return Key::character(byte);
}

// The shape of a UTF-8 character from its lead byte: its length and the
// range its second byte must lie in (narrower for some leads, which keeps
// out overlong forms, surrogates and code points beyond U+10FFFF).
struct Utf8Lead {
  std::size_t length = 0;  // 0: not a lead byte
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  char32_t bits = 0;
};

Utf8Lead utf8Lead(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF, char32_t(byte & 0x1F)};
  if (byte == 0xE0) return {3, 0xA0, 0xBF, 0};
  if (byte == 0xED) return {3, 0x80, 0x9F, 0xD};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF, char32_t(byte & 0x0F)};
  if (byte == 0xF0) return {4, 0x90, 0xBF, 0};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF, char32_t(byte & 0x07)};
  if (byte == 0xF4) return {4, 0x80, 0x8F, 4};
  return {};
}

}  // namespace

std::optional<std::uint8_t> altLetterScan(std::uint8_t character) {
  if (character >= '1' && character <= '9') {
    return static_cast<std::uint8_t>(scans::ALT_1 + (character - '1'));
  }
  if (character == '0') return static_cast<std::uint8_t>(scans::ALT_1 + 9);
  if (character >= 'A' && character <= 'Z') character = static_cast<std::uint8_t>(character + 32);
  for (const LetterRow& row : LETTER_ROWS) {
    const auto at = row.letters.find(static_cast<char>(character));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScan + at);
  }
  return std::nullopt;
}

KeyDecoder::KeyDecoder() : table_(builtinKeySequences()) {}

bool KeyDecoder::addSequence(std::string_view bytes, Key key) {
  if (bytes.size() < 2 || static_cast<std::uint8_t>(bytes[0]) != ESC) return false;
  table_.add(bytes, key);
  return true;
}

void KeyDecoder::feed(std::string_view bytes) {
  for (char byte : bytes) {
    pending_.push_back(byte);
    process();
  }
  endCharacter();
}

void KeyDecoder::feed(std::uint8_t byte) {
  const char one = static_cast<char>(byte);
  feed(std::string_view(&one, 1));
}

void KeyDecoder::elapsed(std::chrono::milliseconds sinceLastByte) {
  if (sinceLastByte < ESCAPE_DELAY) return;
  while (!pending_.empty()) {
    forceOne();
    process();
  }
  endCharacter();
}

std::optional<Key> KeyDecoder::nextKey() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::clear() {
  keys_.clear();
  pending_.clear();
  character_.clear();
}

void KeyDecoder::process() {
  while (!pending_.empty() && step()) {
  }
}

// Resolves the start of the held bytes; false when more bytes are needed.
bool KeyDecoder::step() {
  const auto first = static_cast<std::uint8_t>(pending_[0]);
  if (first == ESC) return stepEscape();
  if (first >= 0x80) return stepUtf8();
  if (isPrintableAscii(first)) {
    emitCharacter(first, 1);
  } else {
    emit(plainKey(first), 1);
  }
  return true;
}

bool KeyDecoder::stepEscape() {
  if (pending_.size() == 1) return false;
  const auto lookup = table_.find(pending_);
  switch (lookup.match) {
    case KeySequenceTable::Match::Complete:
      emit(lookup.key, pending_.size());
      return true;
    case KeySequenceTable::Match::Partial:
    case KeySequenceTable::Match::CompleteAndPartial:
      if (pending_.size() < LONGEST_SEQUENCE) return false;
      forceOne();
      return true;
    case KeySequenceTable::Match::None:
      break;
  }
  if (emitLongestKnownPrefix()) return true;
  const auto second = static_cast<std::uint8_t>(pending_[1]);
  if (second == '[' || second == 'O') return stepControlSequence();
  resolveShortEscape();
  return true;
}

// A sequence the table does not know, measured by the syntax of control
// sequences (parameters, intermediates, one final byte) so that all of it
// becomes one unknown key; a byte that cannot belong to it ends it early.
bool KeyDecoder::stepControlSequence() {
  std::size_t end = 2;
  const bool linuxForm = pending_[1] == '[' && pending_.size() > 2 && pending_[2] == '[';
  if (linuxForm) {
    end = 3;
  } else {
    while (end < pending_.size() && isParameterByte(static_cast<std::uint8_t>(pending_[end])))
      ++end;
    if (pending_[1] == '[') {
      while (end < pending_.size() && isIntermediateByte(static_cast<std::uint8_t>(pending_[end])))
        ++end;
    }
  }
  if (end == pending_.size()) {
    if (pending_.size() < LONGEST_SEQUENCE) return false;
    emit(Key::unknown(), end);
  } else if (isFinalByte(static_cast<std::uint8_t>(pending_[end]))) {
    emit(Key::unknown(), end + 1);
  } else if (end == 2) {
    resolveShortEscape();
  } else {
    emit(Key::unknown(), end);
  }
  return true;
}

bool KeyDecoder::emitLongestKnownPrefix() {
  for (std::size_t length = pending_.size() - 1; length >= 2; --length) {
    const auto lookup = table_.find(std::string_view(pending_).substr(0, length));
    if (lookup.match == KeySequenceTable::Match::Complete ||
        lookup.match == KeySequenceTable::Match::CompleteAndPartial) {
      emit(lookup.key, length);
      return true;
    }
  }
  return false;
}

// Esc and the byte after it, when they are not a known sequence: Alt with a
// letter or digit, an Alt chord the PC keyboard has no code for, or an Esc
// typed just before some other key. A control byte that follows Esc within
// the escape delay is Alt (or Ctrl+Alt) with that key: Alt+Backspace,
// Alt+Tab, Alt+Enter, Ctrl+Alt+letter. Those have no PC code either, and
// taking them apart would act on an Esc the user never typed. A second Esc
// stays a key of its own.
void KeyDecoder::resolveShortEscape() {
  const auto second = static_cast<std::uint8_t>(pending_[1]);
  if (const auto alt = altLetterScan(second)) {
    emit(Key::scan(*alt), 2);
  } else if (isPrintableAscii(second) || (isControlByte(second) && second != ESC)) {
    emit(Key::unknown(), 2);
  } else {
    emit(Key::character(ESC), 1);
  }
}

bool KeyDecoder::stepUtf8() {
  const auto lead = utf8Lead(static_cast<std::uint8_t>(pending_[0]));
  if (lead.length == 0) {
    emit(Key::unknown(), 1);
    return true;
  }
  char32_t codePoint = lead.bits;
  for (std::size_t i = 1; i < lead.length; ++i) {
    if (i == pending_.size()) return false;
    const auto byte = static_cast<std::uint8_t>(pending_[i]);
    const bool fits = i == 1 ? byte >= lead.low && byte <= lead.high : isContinuationByte(byte);
    if (!fits) {
      emit(Key::unknown(), i);
      return true;
    }
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  emitCharacter(codePoint, lead.length);
  return true;
}

// After a silence: the held bytes are all the terminal will send, so the
// start of them is taken as whatever it can be on its own.
void KeyDecoder::forceOne() {
  const auto first = static_cast<std::uint8_t>(pending_[0]);
  if (first != ESC) {
    emit(Key::unknown(), pending_.size());
    return;
  }
  if (pending_.size() == 1) {
    emit(Key::character(ESC), 1);
    return;
  }
  const auto lookup = table_.find(pending_);
  if (lookup.match == KeySequenceTable::Match::Complete ||
      lookup.match == KeySequenceTable::Match::CompleteAndPartial) {
    emit(lookup.key, pending_.size());
    return;
  }
  if (emitLongestKnownPrefix()) return;
  if (pending_.size() == 2) {
    resolveShortEscape();
  } else {
    emit(Key::unknown(), pending_.size());
  }
}

void KeyDecoder::emit(Key key, std::size_t consumed) {
  endCharacter();
  keys_.push_back(key);
  pending_.erase(0, consumed);
}

// A decoded character: a combining mark joins the character before it, and
// anything else ends that character and starts a new one.
void KeyDecoder::emitCharacter(char32_t codePoint, std::size_t consumed) {
  pending_.erase(0, consumed);
  if (isCombiningMark(codePoint) && !character_.empty()) {
    if (character_.size() <= MOST_MARKS) character_.push_back(codePoint);
    return;
  }
  endCharacter();
  character_.push_back(codePoint);
}

// The character held, composed with its marks, becomes a key: its code page
// 437 byte, or the foreign character when code page 437 has no such letter.
void KeyDecoder::endCharacter() {
  if (character_.empty()) return;
  const bool plain = character_.size() == 1 && character_[0] < 0x80;
  const auto composed = plain ? character_[0] : composedCharacter(character_);
  const auto byte = composed ? typedCharacterToCp437(*composed) : std::nullopt;
  keys_.push_back(byte ? Key::character(*byte) : Key::foreignCharacter());
  character_.clear();
}

}  // namespace lexibox
