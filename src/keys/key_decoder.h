// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "keys/character_composer.h"
#include "keys/key.h"
#include "keys/key_sequence_table.h"

namespace lexibox {

// Turns the bytes a terminal sends into keys of the PC key model. It is pure:
// the caller feeds the bytes it read and tells it how much time has passed
// since the last one, so that a lone Esc, or a sequence cut short, is
// resolved once the terminal has been silent long enough. It resolves
// escape sequences and decodes UTF-8 itself; the characters go on to a
// CharacterComposer. A byte that is no UTF-8 becomes the foreign character.
class KeyDecoder {
 public:
  // How long the terminal must stay silent after a byte that may begin a
  // longer sequence before that byte is taken on its own.
  static constexpr std::chrono::milliseconds ESCAPE_DELAY{25};
  // A control sequence longer than this is given up as an unknown key.
  static constexpr std::size_t LONGEST_SEQUENCE = 32;

  // A decoder that knows the xterm-like, Linux console and rxvt sequences.
  KeyDecoder();

  // Teaches one more sequence (the terminal's own, from its description),
  // replacing a built-in one. Only sequences of two or more bytes that begin
  // with Esc are taken; returns whether this one was.
  bool addSequence(std::string_view bytes, Key key);

  // Takes the bytes of one read from the terminal. A character and the
  // combining marks that follow it in the same read become one key (a paste
  // or an input method sends them together); a mark that has not arrived is
  // never waited for, so a plain letter is a key at once. Of a run of more
  // than MOST_COMBINING_MARKS marks, the rest become one foreign character.
  void feed(std::string_view bytes);
  // Takes one byte read from the terminal on its own.
  void feed(std::uint8_t byte);

  // Tells the decoder that `sinceLastByte` has passed since the last byte
  // fed; once that reaches ESCAPE_DELAY, held bytes are resolved.
  void elapsed(std::chrono::milliseconds sinceLastByte);

  // The next decoded key, used up; nothing when none is ready.
  std::optional<Key> nextKey();

  // Whether a decoded key is ready.
  bool hasKey() const { return !keys_.empty(); }
  // How many decoded keys are ready.
  std::size_t readyKeys() const { return keys_.size(); }

  // Whether bytes are held back, waiting for the rest of a sequence.
  bool waiting() const { return !pending_.empty(); }

  // Drops the ready keys and the held bytes.
  void clear();

 private:
  // Decodes held bytes for as long as they make whole keys.
  void decodeHeldBytes();
  // Decodes one key from the start of the held bytes; false when more bytes
  // are needed to tell what they are.
  bool tryDecodeOne();
  bool tryDecodeEscape();
  bool tryDecodeControlSequence();
  bool tryDecodeUtf8();
  bool emitLongestKnownPrefix();
  void resolveShortEscape();
  // After a silence: the held bytes are all the terminal will send, so the
  // start of them is taken as whatever it can be on its own.
  void decodeOneAfterSilence();
  void emit(Key key, std::size_t consumed);
  void addCharacter(char32_t codePoint, std::size_t consumed);

  KeySequenceTable table_;
  std::string pending_;  // bytes read but not yet decoded
  std::deque<Key> keys_;
  CharacterComposer composer_;
};

}  // namespace lexibox
