// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "keys/key.h"

namespace lexibox {

// What one key did, so that the screen side knows what to show or sound.
enum class KeyOutcome {
  TextChanged,      // characters of the line changed (the cursor may have moved too)
  CursorMoved,      // the cursor or the mode changed, the text did not
  Nothing,          // a key that does nothing here, silently
  Beep,             // refused or meaningless: the bell sounds
  EndLine,          // Enter: the line is finished
  Break,            // Ctrl+C: the program is to end
  ToggleLabelLine,  // Ctrl+T: the function-key label line is to be switched
};

// The line of a prompt while it is typed: at most MAX_LENGTH code-page-437
// characters, a cursor index from 0 to the length, and the overwrite or
// insert mode. It knows the meaning of every key and does no I/O.
class LineEditor {
 public:
  static constexpr std::size_t MAX_LENGTH = 255;

  // An editor whose line will not take the characters among `refusedBytes`.
  explicit LineEditor(std::string_view refusedBytes = {}) : refused_(refusedBytes) {}

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insert_; }

  // Applies one key to the line and tells what it did.
  KeyOutcome handle(Key key);

 private:
  // What a key means to the editor: its handler and whether it leaves
  // insert mode; several keys share one meaning.
  struct Action;
  // The actions and the keys that have them; a member, so that its rows
  // reach the handlers.
  struct KeyTable;

  // Puts `byte` at the cursor in the current mode; false when the line is full.
  bool put(char byte);
  // A typed character, or the bytes a typed character stands for, put in
  // whole; refused with a beep when they would make the line too long or
  // hold a character the line does not take.
  KeyOutcome type(std::string_view bytes);
  // Puts the cursor at `index`.
  KeyOutcome moveTo(std::size_t index);

  // The handlers of the key table. Each is given the key, which only typing
  // reads.
  // Types the key's character, or the whole text of a TYPED_TEXT key.
  KeyOutcome typeKey(Key key);
  // Removes left of the cursor, or under it at the start of the line.
  KeyOutcome backspace(Key);
  // Removes the character under the cursor.
  KeyOutcome deleteUnderCursor(Key);
  // One place left, staying at the start of the line.
  KeyOutcome left(Key);
  // One place right, or a blank added at the end of the line.
  KeyOutcome right(Key);
  // Back to the start of this word or of the nearest one before the cursor.
  KeyOutcome wordLeft(Key);
  // On to the start of the next word, or to the end of the line.
  KeyOutcome wordRight(Key);
  // To the start of the line.
  KeyOutcome home(Key);
  // Past the last character of the line.
  KeyOutcome end(Key);
  // Removes everything from the cursor on.
  KeyOutcome removeToEnd(Key);
  // Empties the line.
  KeyOutcome clear(Key);
  // Blanks up to the next multiple of 8 in the current mode.
  KeyOutcome tab(Key);
  // Switches between overwrite and insert mode.
  KeyOutcome toggleInsert(Key);
  // Changes nothing and tells `outcome`: a key the prompt acts on, or one
  // that is silent or refused.
  template <KeyOutcome outcome>
  KeyOutcome report(Key);

  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
  std::string_view refused_;  // characters the line does not take
};

}  // namespace lexibox
