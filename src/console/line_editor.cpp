// SPDX-License-Identifier: MIT
#include "console/line_editor.h"

#include <algorithm>

#include "keys/function_keys.h"
#include "text/control_bytes.h"

namespace lexibox {

// Turns each key into an edit of the typed line. `handle` asks `KeyTable::of` for the key's
// Action, clears insert mode when the Action says so, then calls its handler and passes the
// KeyOutcome back to the caller. The handlers share `text_`, `cursor_` and `insert_`, and each
// leaves `cursor_` between 0 and the text's length, which the others rely on for indexing and
// erasing. Typed keys go through `type`, which weighs the whole text before `put` stores it byte
// by byte.
struct LineEditor::Action {
  KeyOutcome (LineEditor::*perform)(Key);  // changes the line, tells what it did
  bool endsInsertMode;
};

namespace {

// The moves and the line-changing keys other than typing leave insert mode.
constexpr bool ENDS_INSERT = true;
constexpr bool KEEPS_INSERT = false;

constexpr std::size_t TAB_WIDTH = 8;

// Control codes that are typed into the line like characters: Ctrl+A, D, O,
// P, Q, S and V to Z.
bool isTypedControl(std::uint8_t byte) {
  return byte == chars::ctrl('A') || byte == chars::ctrl('D') ||
         (byte >= chars::ctrl('O') && byte <= chars::ctrl('Q')) || byte == chars::ctrl('S') ||
         (byte >= chars::ctrl('V') && byte <= chars::ctrl('Z'));
}

// Words, for the word moves, are runs of ASCII letters and digits.
bool isWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

struct LineEditor::KeyTable {
  struct KeyMeaning {
    std::uint8_t code;  // the control byte or the scan code
    const Action* action;
  };

  static constexpr Action TYPE{&LineEditor::typeKey, KEEPS_INSERT};
  static constexpr Action BACKSPACE{&LineEditor::backspace, KEEPS_INSERT};
  static constexpr Action DELETE{&LineEditor::deleteUnderCursor, KEEPS_INSERT};
  static constexpr Action LEFT{&LineEditor::left, ENDS_INSERT};
  static constexpr Action RIGHT{&LineEditor::right, ENDS_INSERT};
  static constexpr Action WORD_LEFT{&LineEditor::wordLeft, ENDS_INSERT};
  static constexpr Action WORD_RIGHT{&LineEditor::wordRight, ENDS_INSERT};
  static constexpr Action HOME{&LineEditor::home, ENDS_INSERT};
  static constexpr Action END{&LineEditor::end, ENDS_INSERT};
  static constexpr Action REMOVE_TO_END{&LineEditor::removeToEnd, ENDS_INSERT};
  static constexpr Action CLEAR{&LineEditor::clear, ENDS_INSERT};
  static constexpr Action TAB{&LineEditor::tab, KEEPS_INSERT};
  // Has to keep insert mode: `handle` clears the flag before the handler runs, so with ENDS_INSERT
  // the toggle would find it off each time and could only switch it on.
  static constexpr Action TOGGLE_INSERT{&LineEditor::toggleInsert, KEEPS_INSERT};
  static constexpr Action ENTER{&LineEditor::report<KeyOutcome::EndLine>, KEEPS_INSERT};
  static constexpr Action LINE_FEED{&LineEditor::report<KeyOutcome::Nothing>, ENDS_INSERT};
  static constexpr Action BREAK{&LineEditor::report<KeyOutcome::Break>, KEEPS_INSERT};
  static constexpr Action TOGGLE_LABEL_LINE{&LineEditor::report<KeyOutcome::ToggleLabelLine>,
                                            KEEPS_INSERT};
  static constexpr Action SILENT{&LineEditor::report<KeyOutcome::Nothing>, KEEPS_INSERT};
  static constexpr Action BEEP{&LineEditor::report<KeyOutcome::Beep>, KEEPS_INSERT};

  // Control bytes with a meaning of their own; the rest beep unless typed.
  static constexpr KeyMeaning CONTROL_KEYS[] = {
      {chars::CTRL_B, &WORD_LEFT},     {chars::CTRL_C, &BREAK},
      {chars::CTRL_E, &REMOVE_TO_END}, {chars::CTRL_F, &WORD_RIGHT},
      {chars::BACKSPACE, &BACKSPACE},  {chars::TAB, &TAB},
      {chars::LINE_FEED, &LINE_FEED},  {chars::CTRL_K, &HOME},
      {chars::ENTER, &ENTER},          {chars::CTRL_N, &END},
      {chars::CTRL_R, &TOGGLE_INSERT}, {chars::CTRL_T, &TOGGLE_LABEL_LINE},
      {chars::CTRL_U, &CLEAR},         {chars::ESC, &CLEAR},
      {chars::CTRL_BACKSLASH, &RIGHT}, {chars::CTRL_RIGHT_BRACKET, &LEFT},
  };

  // Extended keys with a meaning; every other one beeps, the plain function
  // keys excepted.
  static constexpr KeyMeaning SCAN_KEYS[] = {
      {scans::HOME, &HOME},
      {scans::LEFT, &LEFT},
      {scans::RIGHT, &RIGHT},
      {scans::END, &END},
      {scans::INSERT, &TOGGLE_INSERT},
      {scans::DELETE, &DELETE},
      {scans::CTRL_LEFT, &WORD_LEFT},
      {scans::CTRL_RIGHT, &WORD_RIGHT},
      {scans::CTRL_END, &REMOVE_TO_END},
  };

  // A null result means the table gives the code no meaning, and `of` then picks the fallback.
  template <std::size_t N>
  static const Action* lookUp(const KeyMeaning (&table)[N], std::uint8_t code) {
    for (const KeyMeaning& meaning : table) {
      if (meaning.code == code) return meaning.action;
    }
    return nullptr;
  }

  // The meaning of `key`.
  static const Action& of(Key key) {
    // Text keys are settled first, so their code is never looked up in either table.
    if (key.isText()) return TYPE;
    if (key.extended) {
      // Scan codes and control bytes overlap as numbers, so an extended key is matched here alone
      // and never reaches the character tests below.
      if (const Action* action = lookUp(SCAN_KEYS, key.code)) return *action;
      return isPlainFunctionKey(key.code) ? SILENT : BEEP;
    }
    if (key.code >= chars::SPACE) return TYPE;
    if (const Action* action = lookUp(CONTROL_KEYS, key.code)) return *action;
    return isTypedControl(key.code) ? TYPE : BEEP;
  }
};

KeyOutcome LineEditor::handle(Key key) {
  const Action& action = KeyTable::of(key);
  // Done before the handler and whatever it finds to do: Left at the start of the line moves
  // nothing but still ends insert mode.
  if (action.endsInsertMode) insert_ = false;
  return (this->*action.perform)(key);
}

// The outcome is a template argument so that each instance has the plain handler signature and
// fits in an Action.
template <KeyOutcome outcome>
KeyOutcome LineEditor::report(Key) {
  return outcome;
}

bool LineEditor::put(char byte) {
  // At the end of the line there is nothing to overwrite, so both modes append there. A full line
  // of 255 can still be overwritten at index 100, but takes no insertion.
  const bool grows = insert_ || cursor_ == text_.size();
  if (grows && text_.size() >= MAX_LENGTH) return false;
  if (grows) {
    text_.insert(cursor_, 1, byte);
  } else {
    text_[cursor_] = byte;
  }
  ++cursor_;
  return true;
}

KeyOutcome LineEditor::type(std::string_view bytes) {
  if (bytes.find_first_of(refused_) != std::string_view::npos) return KeyOutcome::Beep;
  // Overwriting grows the line only by what passes its end.
  const std::size_t overwritten = insert_ ? 0 : std::min(bytes.size(), text_.size() - cursor_);
  // With 254 characters, the cursor at 253 and overwrite mode, 3 bytes overwrite 1 and would make
  // 256, so they are refused; 2 bytes make 255 and fit.
  if (text_.size() + bytes.size() - overwritten > MAX_LENGTH) return KeyOutcome::Beep;
  // The result of `put` can be ignored, since the check above has made sure of the room.
  for (const char byte : bytes) put(byte);
  return KeyOutcome::TextChanged;
}

KeyOutcome LineEditor::typeKey(Key key) {
  if (key.isText()) return type(key.typedText());
  const char byte = static_cast<char>(key.code);
  return type(std::string_view(&byte, 1));
}

KeyOutcome LineEditor::backspace(Key) {
  if (text_.empty()) return KeyOutcome::Nothing;
  // At the start of the line there is nothing to the left: the character
  // under the cursor goes instead.
  if (cursor_ > 0) --cursor_;
  // The cursor is below the length here even if it stood at the end: in "abc" it goes from 3 to 2
  // and "c" is removed.
  text_.erase(cursor_, 1);
  return KeyOutcome::TextChanged;
}

KeyOutcome LineEditor::deleteUnderCursor(Key) {
  if (cursor_ == text_.size()) return KeyOutcome::Nothing;
  text_.erase(cursor_, 1);
  return KeyOutcome::TextChanged;
}

KeyOutcome LineEditor::left(Key) {
  // The index is unsigned, so 0 must not be decremented.
  return moveTo(cursor_ > 0 ? cursor_ - 1 : 0);
}

KeyOutcome LineEditor::right(Key) {
  if (cursor_ < text_.size()) return moveTo(cursor_ + 1);
  // Goes through `type`, so a full line beeps instead of growing.
  return type(std::string_view(&BLANK, 1));
}

KeyOutcome LineEditor::wordLeft(Key) {
  // In "ab, cd" with the cursor on "c" (4), the first loop backs over the blank and comma to 2,
  // the second over "ab" to 0. From "d" (5) only the second loop moves, to 4.
  std::size_t index = cursor_;
  while (index > 0 && !isWordCharacter(text_[index - 1])) --index;
  // In "  ab" with the cursor on "a" the cursor stays at 2 rather than going to 0.
  if (index == 0) return KeyOutcome::CursorMoved;  // no word begins before the cursor
  while (index > 0 && isWordCharacter(text_[index - 1])) --index;
  return moveTo(index);
}

KeyOutcome LineEditor::wordRight(Key) {
  // In "ab, cd" from 0 the first loop stops at 2 and the second at 4, on "c". From a blank or
  // comma the first loop does nothing.
  std::size_t index = cursor_;
  while (index < text_.size() && isWordCharacter(text_[index])) ++index;
  while (index < text_.size() && !isWordCharacter(text_[index])) ++index;
  return moveTo(index);
}

// Does not check `index`: callers must pass 0 to the text's length.
KeyOutcome LineEditor::moveTo(std::size_t index) {
  cursor_ = index;
  return KeyOutcome::CursorMoved;
}

KeyOutcome LineEditor::home(Key) {
  return moveTo(0);
}

KeyOutcome LineEditor::end(Key) {
  return moveTo(text_.size());
}

KeyOutcome LineEditor::removeToEnd(Key) {
  // Not Nothing, because the key may just have ended insert mode.
  if (cursor_ == text_.size()) return KeyOutcome::CursorMoved;
  text_.erase(cursor_);
  return KeyOutcome::TextChanged;
}

KeyOutcome LineEditor::clear(Key) {
  // Read before the text is emptied, as the outcome depends on it.
  const bool hadText = !text_.empty();
  text_.clear();
  cursor_ = 0;
  return hadText ? KeyOutcome::TextChanged : KeyOutcome::CursorMoved;
}

KeyOutcome LineEditor::tab(Key) {
  // From 1 to 8, never 0: at cursor 5 it is 3, at cursor 8 it is 8.
  const std::size_t blanks = TAB_WIDTH - cursor_ % TAB_WIDTH;
  // Kept for comparison, because overwriting blanks with blanks moves the cursor without changing
  // the text.
  const std::string before = text_;
  for (std::size_t i = 0; i < blanks; ++i) {
    if (!put(BLANK)) return KeyOutcome::Beep;
  }
  return text_ == before ? KeyOutcome::CursorMoved : KeyOutcome::TextChanged;
}

KeyOutcome LineEditor::toggleInsert(Key) {
  insert_ = !insert_;
  return KeyOutcome::CursorMoved;
}

}  // namespace lexibox
