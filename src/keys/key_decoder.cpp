// SPDX-License-Identifier: MIT
#include "keys/key_decoder.h"

#include "keys/builtin_key_sequences.h"
#include "text/control_bytes.h"
#include "text/utf8.h"

namespace lexibox {
namespace {

constexpr std::uint8_t ESC = chars::ESC;
using control::DEL;
using control::NUL;
// Ctrl+@ (Ctrl+Space) reaches a PC program as this extended key.
constexpr std::uint8_t NUL_SCAN = 3;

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
bool isControlByte(std::uint8_t byte) {
  return byte < 0x20 || byte == DEL;
}

Key plainKey(std::uint8_t byte) {
  if (byte == DEL) return Key::character(chars::BACKSPACE);
  if (byte == NUL) return Key::scan(NUL_SCAN);
  return Key::character(byte);
}

}  // namespace

KeyDecoder::KeyDecoder() : table_(builtinKeySequences()) {}

bool KeyDecoder::addSequence(std::string_view bytes, Key key) {
  if (bytes.size() < 2 || static_cast<std::uint8_t>(bytes[0]) != ESC) return false;
  table_.add(bytes, key);
  return true;
}

void KeyDecoder::feed(std::string_view bytes) {
  for (char byte : bytes) {
    pending_.push_back(byte);
    decodeHeldBytes();
  }
  composer_.finish(keys_);
}

void KeyDecoder::feed(std::uint8_t byte) {
  const char one = static_cast<char>(byte);
  feed(std::string_view(&one, 1));
}

void KeyDecoder::elapsed(std::chrono::milliseconds sinceLastByte) {
  if (sinceLastByte < ESCAPE_DELAY) return;
  while (!pending_.empty()) {
    decodeOneAfterSilence();
    decodeHeldBytes();
  }
  composer_.finish(keys_);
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
  composer_.clear();
}

void KeyDecoder::decodeHeldBytes() {
  while (!pending_.empty() && tryDecodeOne()) {
  }
}

bool KeyDecoder::tryDecodeOne() {
  const auto first = static_cast<std::uint8_t>(pending_[0]);
  if (first == ESC) return tryDecodeEscape();
  if (first >= 0x80) return tryDecodeUtf8();
  if (isPrintableAscii(first)) {
    addCharacter(first, 1);
  } else {
    emit(plainKey(first), 1);
  }
  return true;
}

bool KeyDecoder::tryDecodeEscape() {
  if (pending_.size() == 1) return false;
  const auto lookup = table_.find(pending_);
  switch (lookup.match) {
    case KeySequenceTable::Match::Complete:
      emit(lookup.key, pending_.size());
      return true;
    case KeySequenceTable::Match::Partial:
    case KeySequenceTable::Match::CompleteAndPartial:
      if (pending_.size() < LONGEST_SEQUENCE) return false;
      decodeOneAfterSilence();
      return true;
    case KeySequenceTable::Match::None:
      break;
  }
  if (emitLongestKnownPrefix()) return true;
  const auto second = static_cast<std::uint8_t>(pending_[1]);
  if (second == '[' || second == 'O') return tryDecodeControlSequence();
  resolveShortEscape();
  return true;
}

// A sequence the table does not know, measured by the syntax of control
// sequences (parameters, intermediates, one final byte) so that all of it
// becomes one unknown key; a byte that cannot belong to it ends it early.
bool KeyDecoder::tryDecodeControlSequence() {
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

// A byte that cannot begin a character, or a character broken off by a byte
// that cannot go on with it, is no character of the terminal's encoding:
// it becomes the foreign character, which the editors refuse aloud.
bool KeyDecoder::tryDecodeUtf8() {
  const Utf8Step step = decodeUtf8Step(pending_);
  switch (step.result) {
    case Utf8Step::Result::Character:
      addCharacter(step.codePoint, step.length);
      return true;
    case Utf8Step::Result::Incomplete:
      return false;
    case Utf8Step::Result::Malformed:
      emit(Key::foreignCharacter(), step.length);
      return true;
  }
  return true;
}

void KeyDecoder::decodeOneAfterSilence() {
  const auto first = static_cast<std::uint8_t>(pending_[0]);
  if (first != ESC) {
    // The start of a character that the terminal never finished.
    emit(Key::foreignCharacter(), pending_.size());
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
  composer_.finish(keys_);
  keys_.push_back(key);
  pending_.erase(0, consumed);
}

void KeyDecoder::addCharacter(char32_t codePoint, std::size_t consumed) {
  pending_.erase(0, consumed);
  composer_.add(codePoint, keys_);
}

}  // namespace lexibox
