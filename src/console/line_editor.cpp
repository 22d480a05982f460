// SPDX-License-Identifier: MIT
#include "console/line_editor.h"

#include <optional>

#include "keys/function_keys.h"
#include "text/control_bytes.h"

namespace lexibox {

// Turns one key at a time into a change of the line held in text_, cursor_ and insert_, and
// reports the effect as a KeyOutcome. handle maps the key to an Action, mostly through two tables,
// drops insert mode where the action calls for it, and lets perform pick the handler. Typed
// characters and the blanks of right and tab go through put, which keeps the length limit;
// removals edit text_ directly. The handlers keep cursor_ between 0 and the length of text_, which
// their indexing and erasing rely on.
enum class LineEditor::Action {
  Type,
  Backspace,
  Delete,
  Left,
  Right,
  WordLeft,
  WordRight,
  Home,
  End,
  RemoveToEnd,
  Clear,
  Tab,
  ToggleInsert,
  Enter,
  LineFeed,
  Break,
  ToggleLabelLine,
  Silent,
  Beep,
};

namespace {

using Action = LineEditor::Action;

constexpr std::size_t TAB_WIDTH = 8;

// Control codes that are typed into the line like characters: Ctrl+A, D, O,
// P, Q, S and V to Z.
bool isTypedControl(std::uint8_t byte) {
  return byte == chars::ctrl('A') || byte == chars::ctrl('D') ||
         (byte >= chars::ctrl('O') && byte <= chars::ctrl('Q')) || byte == chars::ctrl('S') ||
         (byte >= chars::ctrl('V') && byte <= chars::ctrl('Z'));
}

struct KeyMeaning {
  std::uint8_t code;  // the control byte or the scan code
  Action action;
};

// Control bytes with a meaning of their own; the rest beep unless typed.
constexpr KeyMeaning CONTROL_KEYS[] = {
    {chars::CTRL_B, Action::WordLeft},      {chars::CTRL_C, Action::Break},
    {chars::CTRL_E, Action::RemoveToEnd},   {chars::CTRL_F, Action::WordRight},
    {chars::BACKSPACE, Action::Backspace},  {chars::TAB, Action::Tab},
    {chars::LINE_FEED, Action::LineFeed},   {chars::CTRL_K, Action::Home},
    {chars::ENTER, Action::Enter},          {chars::CTRL_N, Action::End},
    {chars::CTRL_R, Action::ToggleInsert},  {chars::CTRL_T, Action::ToggleLabelLine},
    {chars::CTRL_U, Action::Clear},         {chars::ESC, Action::Clear},
    {chars::CTRL_BACKSLASH, Action::Right}, {chars::CTRL_RIGHT_BRACKET, Action::Left},
};

// Extended keys with a meaning; every other one beeps, the plain function
// keys excepted.
constexpr KeyMeaning SCAN_KEYS[] = {
    {scans::HOME, Action::Home},
    {scans::LEFT, Action::Left},
    {scans::RIGHT, Action::Right},
    {scans::END, Action::End},
    {scans::INSERT, Action::ToggleInsert},
    {scans::DELETE, Action::Delete},
    {scans::CTRL_LEFT, Action::WordLeft},
    {scans::CTRL_RIGHT, Action::WordRight},
    {scans::CTRL_END, Action::RemoveToEnd},
};

// N is deduced from the array, so a table can gain rows without a count to keep in step.
template <std::size_t N>
std::optional<Action> lookUp(const KeyMeaning (&table)[N], std::uint8_t code) {
  for (const KeyMeaning& meaning : table) {
    if (meaning.code == code) return meaning.action;
  }
  return std::nullopt;
}

Action actionOfScan(std::uint8_t scan) {
  if (const auto action = lookUp(SCAN_KEYS, scan)) return *action;
  return isPlainFunctionKey(scan) ? Action::Silent : Action::Beep;
}

Action actionOfControl(std::uint8_t byte) {
  if (const auto action = lookUp(CONTROL_KEYS, byte)) return *action;
  // A control byte in neither the table nor the typed set, such as Ctrl+G or Ctrl+L, beeps.
  return isTypedControl(byte) ? Action::Type : Action::Beep;
}

Action actionOf(Key key) {
  // This test comes first because an extended key's code is a scan code, which can equal the code
  // of an ordinary character.
  if (key.extended) return actionOfScan(key.code);
  if (key.code >= chars::SPACE) return Action::Type;
  return actionOfControl(key.code);
}

// The moves and the line-changing keys other than typing leave insert mode.
bool endsInsertMode(Action action) {
  // With no default label, a compiler's switch warning can point out an Action that is added later
  // and not sorted here.
  switch (action) {
    case Action::Left:
    case Action::Right:
    case Action::WordLeft:
    case Action::WordRight:
    case Action::Home:
    case Action::End:
    case Action::RemoveToEnd:
    case Action::Clear:
    case Action::LineFeed:
      return true;
    case Action::Type:
    // Backspace, Delete and Tab change the line too, yet they keep the mode.
    case Action::Backspace:
    case Action::Delete:
    case Action::Tab:
    case Action::ToggleInsert:
    case Action::Enter:
    case Action::Break:
    case Action::ToggleLabelLine:
    case Action::Silent:
    case Action::Beep:
      return false;
  }
  return false;
}

// Words, for the word moves, are runs of ASCII letters and digits.
bool isWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

KeyOutcome LineEditor::handle(Key key) {
  const Action action = actionOf(key);
  // Insert mode ends even when the key then moves nothing, as Left does at the start of the line.
  if (endsInsertMode(action)) insert_ = false;
  return perform(action, key);
}

KeyOutcome LineEditor::perform(Action action, Key key) {
  switch (action) {
    case Action::Type:
      return type(static_cast<char>(key.code));
    case Action::Backspace:
      return backspace();
    case Action::Delete:
      return deleteUnderCursor();
    case Action::Left:
      // cursor_ is unsigned, so 0 - 1 would wrap to a huge index; at the start the cursor stays
      // put.
      return moveTo(cursor_ > 0 ? cursor_ - 1 : 0);
    case Action::Right:
      return right();
    case Action::WordLeft:
      return wordLeft();
    case Action::WordRight:
      return wordRight();
    case Action::Home:
      return moveTo(0);
    case Action::End:
      return moveTo(text_.size());
    case Action::RemoveToEnd:
    case Action::Clear:
    case Action::Tab:
    case Action::ToggleInsert:
    case Action::Enter:
    case Action::LineFeed:
    case Action::Break:
    case Action::ToggleLabelLine:
    case Action::Silent:
    case Action::Beep:
      return perform(action);
  }
  return KeyOutcome::Beep;
}

KeyOutcome LineEditor::perform(Action action) {
  switch (action) {
    case Action::RemoveToEnd:
      return removeToEnd();
    case Action::Clear:
      return clear();
    case Action::Tab:
      return tab();
    case Action::ToggleInsert:
      insert_ = !insert_;
      return KeyOutcome::CursorMoved;
    case Action::Enter:
      return KeyOutcome::EndLine;
    case Action::Break:
      return KeyOutcome::Break;
    case Action::ToggleLabelLine:
      return KeyOutcome::ToggleLabelLine;
    // The one effect of a line feed, leaving insert mode, has already happened in handle.
    case Action::LineFeed:
    case Action::Silent:
      return KeyOutcome::Nothing;
    case Action::Beep:
    // The actions that need the key or move the cursor are handled by
    // perform(Action, Key) and never come here.
    case Action::Type:
    case Action::Backspace:
    case Action::Delete:
    case Action::Left:
    case Action::Right:
    case Action::WordLeft:
    case Action::WordRight:
    case Action::Home:
    case Action::End:
      return KeyOutcome::Beep;
  }
  return KeyOutcome::Beep;
}

bool LineEditor::put(char byte) {
  // Overwriting inside the line keeps its length, so it still works when the line is full. With
  // 255 characters and the cursor at 10, overwrite mode replaces a character while insert mode
  // fails; at the end both modes append.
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

KeyOutcome LineEditor::type(char byte) {
  // refused_ is only a view, so the characters given to the constructor must outlive the editor.
  if (refused_.find(byte) != std::string_view::npos) return KeyOutcome::Beep;
  return put(byte) ? KeyOutcome::TextChanged : KeyOutcome::Beep;
}

KeyOutcome LineEditor::backspace() {
  if (text_.empty()) return KeyOutcome::Nothing;
  // At the start of the line there is nothing to the left: the character
  // under the cursor goes instead.
  if (cursor_ > 0) --cursor_;
  // In "abc" with the cursor at 2, the step back to 1 erases "b"; with the cursor at 0, "a" goes
  // and the cursor stays.
  text_.erase(cursor_, 1);
  return KeyOutcome::TextChanged;
}

KeyOutcome LineEditor::deleteUnderCursor() {
  if (cursor_ == text_.size()) return KeyOutcome::Nothing;
  text_.erase(cursor_, 1);
  return KeyOutcome::TextChanged;
}

KeyOutcome LineEditor::right() {
  if (cursor_ < text_.size()) return moveTo(cursor_ + 1);
  // Because the blank is typed, Right at the end beeps when the line is full or refuses blanks.
  return type(BLANK);
}

// Skips separators leftwards, then the word before them. In "ab  cd", index 5 leads to 4, the
// start of "cd", and index 4 leads to 0.
KeyOutcome LineEditor::wordLeft() {
  std::size_t index = cursor_;
  while (index > 0 && !isWordCharacter(text_[index - 1])) --index;
  // In "  ab" with the cursor at 2, the scan reaches 0 without meeting a word, and the cursor
  // stays at 2.
  if (index == 0) return KeyOutcome::CursorMoved;  // no word begins before the cursor
  while (index > 0 && isWordCharacter(text_[index - 1])) --index;
  return moveTo(index);
}

// Leaves the current word, if the cursor is in one, then skips the separators: in "ab, cd" index 0
// goes to 2 and then to 4.
KeyOutcome LineEditor::wordRight() {
  std::size_t index = cursor_;
  while (index < text_.size() && isWordCharacter(text_[index])) ++index;
  while (index < text_.size() && !isWordCharacter(text_[index])) ++index;
  return moveTo(index);
}

// There is no range check here; callers must pass an index from 0 to the length of the line.
KeyOutcome LineEditor::moveTo(std::size_t index) {
  cursor_ = index;
  return KeyOutcome::CursorMoved;
}

KeyOutcome LineEditor::removeToEnd() {
  if (cursor_ == text_.size()) return KeyOutcome::CursorMoved;
  // The cursor needs no change, since it now equals the new length.
  text_.erase(cursor_);
  return KeyOutcome::TextChanged;
}

KeyOutcome LineEditor::clear() {
  const bool hadText = !text_.empty();
  text_.clear();
  cursor_ = 0;
  return hadText ? KeyOutcome::TextChanged : KeyOutcome::CursorMoved;
}

KeyOutcome LineEditor::tab() {
  // Gives 1 to 8 blanks: from index 10 it is 8 - 2 = 6, reaching 16; from 16 it is a full 8,
  // reaching 24.
  const std::size_t blanks = TAB_WIDTH - cursor_ % TAB_WIDTH;
  const std::string before = text_;
  for (std::size_t i = 0; i < blanks; ++i) {
    if (!put(BLANK)) return KeyOutcome::Beep;
  }
  // Overwriting blanks with blanks moves the cursor but leaves the text equal, which only a
  // comparison with the copy can tell.
  return text_ == before ? KeyOutcome::CursorMoved : KeyOutcome::TextChanged;
}

}  // namespace lexibox
