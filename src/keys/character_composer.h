// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <string>

#include "keys/key.h"
#include "text/combining_mark_run.h"

namespace lexibox {

// Turns decoded characters into keys: a character and the combining marks
// that follow it become one key, the one keyForTypedCharacter gives for the
// character they compose, or the foreign character when they compose none.
// A run of more than MOST_COMBINING_MARKS marks keeps the first of them, and
// the rest become one more foreign character, so that they are refused aloud
// and composing never costs more than a bounded step per character.
class CharacterComposer {
 public:
  // Takes the next decoded character; a key it finishes goes to `keys`.
  void add(char32_t codePoint, std::deque<Key>& keys);
  // Ends the character held, if any: its key goes to `keys`.
  void finish(std::deque<Key>& keys);
  // Drops the character held.
  void clear();

 private:
  std::u32string held_;  // a character and the marks after it, not yet a key
  CombiningMarkRun run_;
  bool marksPastBound_ = false;
};

}  // namespace lexibox
