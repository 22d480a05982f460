// SPDX-License-Identifier: MIT
#include "keys/character_composer.h"

#include <optional>

#include "keys/combining_marks.h"
#include "keys/typed_character.h"

namespace lexibox {

void CharacterComposer::add(char32_t codePoint, std::deque<Key>& keys) {
  const bool withinBound = run_.take(codePoint);
  if (isCombiningMark(codePoint) && !held_.empty()) {
    // held_ counts the base too, so <= still admits mark number MOST_COMBINING_MARKS. After one
    // mark is dropped, marksPastBound_ keeps out later ones, so held_ stays an unbroken start of
    // the run.
    if (withinBound && !marksPastBound_ && held_.size() <= MOST_COMBINING_MARKS) {
      held_.push_back(codePoint);
    } else {
      marksPastBound_ = true;
    }
    return;
  }
  finish(keys);
  // A mark with nothing held before it also lands here, as a base.
  held_.push_back(codePoint);
}

void CharacterComposer::finish(std::deque<Key>& keys) {
  if (held_.empty()) return;
  // A lone ASCII character needs no composing.
  const bool plain = held_.size() == 1 && held_[0] < 0x80;
  const auto composed = plain ? held_[0] : composedCharacter(held_);
  keys.push_back(composed ? keyForTypedCharacter(*composed) : Key::foreignCharacter());
  if (marksPastBound_) keys.push_back(Key::foreignCharacter());
  clear();
}

void CharacterComposer::clear() {
  held_.clear();
  run_.reset();
  marksPastBound_ = false;
}

}  // namespace lexibox
