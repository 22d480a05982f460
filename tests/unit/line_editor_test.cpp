// SPDX-License-Identifier: MIT
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/key_script.h"

namespace lexibox {
namespace {

// Sends keys to a LineEditor and checks the outcome it reports, its text, its cursor and its
// insert mode. Tests build their own editor, usually bring it to a starting state with a key
// script through feed, and then send the key under test, so nothing carries over from one test to
// another. Word movement runs from a table of lines and cursor positions; the remaining tests
// cover insert mode, beeping and silent keys, control codes, refused characters and the
// 255-character limit.
const Key LEFT = Key::scan(scans::LEFT);
const Key CTRL_LEFT = Key::scan(scans::CTRL_LEFT);
const Key CTRL_RIGHT = Key::scan(scans::CTRL_RIGHT);
const Key TAB = Key::character(chars::TAB);

// Feeds the keys of a script and returns what the last one did.
KeyOutcome feed(LineEditor& editor, std::string_view script) {
  // An empty script also returns Nothing. Outcomes before the last are dropped, so a beep midway
  // through a script goes unseen.
  KeyOutcome last = KeyOutcome::Nothing;
  for (Key key : keys(script)) last = editor.handle(key);
  return last;
}

// Positions count characters of the edited line from 0, and the length itself is the place after
// the last one: 14 for "one two  three".
struct WordCase {
  const char* line;
  std::size_t from;  // the cursor before the key
  std::size_t back;  // after Ctrl+Left
  std::size_t next;  // after Ctrl+Right
};

class LineEditorWordTest : public ::testing::TestWithParam<WordCase> {};

// Types the line and walks the cursor to `from` with Left.
LineEditor editorAt(const WordCase& c) {
  LineEditor editor;
  feed(editor, c.line);
  // Counts from the editor's own text, not from c.line: é takes two bytes in the script but one in
  // the line, so "abécd" is 6 bytes long there and 5 here. Starting from 6 would press Left once
  // too often.
  for (std::size_t i = editor.text().size(); i > c.from; --i) editor.handle(LEFT);
  return editor;
}

TEST_P(LineEditorWordTest, MovesByWordsOfLettersAndDigits) {
  const WordCase& c = GetParam();
  // Each key gets a fresh editor, so both start at the same place. CursorMoved is expected even
  // where the cursor can't go further back, as from 0 in "one two  three".
  for (Key key : {CTRL_LEFT, ctrl('B')}) {
    LineEditor editor = editorAt(c);
    EXPECT_EQ(editor.handle(key), KeyOutcome::CursorMoved);
    EXPECT_EQ(editor.cursor(), c.back) << c.line << " from " << c.from;
  }
  for (Key key : {CTRL_RIGHT, ctrl('F')}) {
    LineEditor editor = editorAt(c);
    editor.handle(key);
    EXPECT_EQ(editor.cursor(), c.next) << c.line << " from " << c.from;
  }
}

// Back goes to the start of a word, next to the start of the following word or the end of the
// line. From 7, the first of the two spaces in "one two  three", that gives 4 and 9. With no word
// before it the cursor stays, as in "--" from 1. An é separates words: from 5 in "abécd", back
// stops at 3.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineEditorWordTest,
    ::testing::Values(WordCase{"one two  three", 14, 9, 14}, WordCase{"one two  three", 9, 4, 14},
                      WordCase{"one two  three", 11, 9, 14}, WordCase{"one two  three", 7, 4, 9},
                      WordCase{"one two  three", 5, 4, 9}, WordCase{"one two  three", 4, 0, 9},
                      WordCase{"one two  three", 0, 0, 4}, WordCase{"a1,B2;c3", 8, 6, 8},
                      WordCase{"a1,B2;c3", 3, 0, 6},
                      WordCase{"ab\xc3\xa9"
                               "cd",
                               5, 3, 5},
                      WordCase{"ab\xc3\xa9"
                               "cd",
                               0, 0, 3},
                      WordCase{"  ab", 2, 2, 4}, WordCase{"ab  ", 4, 0, 4},
                      WordCase{"--", 1, 1, 2}));

TEST(LineEditorTest, KeysKeepOrEndInsertMode) {
  struct Case {
    const char* key;
    bool keeps;
  };
  // Keys that type, delete, beep or do nothing keep the mode; those that move the cursor end it.
  const std::vector<Case> cases = {
      {"x", true},          {"<BS>", true},      {"<Del>", true},     {"<Tab>", true},
      {"<C-t>", true},      {"<C-a>", true},     {"<F1>", true},      {"<F12>", true},
      {"<Up>", true},       {"<Unknown>", true}, {"<Left>", false},   {"<C-]>", false},
      {"<Right>", false},   {"<C-\\>", false},   {"<C-Left>", false}, {"<C-b>", false},
      {"<C-Right>", false}, {"<C-f>", false},    {"<Home>", false},   {"<C-k>", false},
      {"<End>", false},     {"<C-n>", false},    {"<C-End>", false},  {"<C-e>", false},
      {"<Esc>", false},     {"<C-u>", false},    {"<C-j>", false},
  };
  for (const Case& c : cases) {
    LineEditor editor;
    // <Ins> comes last because <Home> and <Right> would end the mode again. The cursor stands at 1
    // in "abc", with text on both sides to move over or delete.
    feed(editor, "abc<Home><Right><Ins>");
    // Without this check, the keys expected to end the mode would pass even if it had never begun.
    ASSERT_TRUE(editor.insertMode());
    feed(editor, c.key);
    EXPECT_EQ(editor.insertMode(), c.keeps) << c.key;
  }
}

TEST(LineEditorTest, KeysWithoutMeaningBeepAndChangeNothing) {
  // Strings rather than char pointers, so that the last entry keeps its zero byte; as a C string
  // it would be an empty script, and feed would return Nothing.
  const std::string meaningless[] = {
      "<Up>",      "<Down>", "<PgUp>", "<PgDn>", "<C-Home>", "<S-Tab>", "<M-a>",
      "<M-1>",     "<S-F1>", "<C-F1>", "<A-F1>", "<S-F11>",  "<C-F12>", "<A-F12>",
      "<Unknown>", "<C-g>",  "<C-l>",  "<C-^>",  "<C-_>",    "<C-@>",   std::string(1, '\0')};
  for (const std::string& key : meaningless) {
    LineEditor editor;
    feed(editor, "abc<Left>");
    EXPECT_EQ(feed(editor, key), KeyOutcome::Beep) << key;
    EXPECT_EQ(editor.text(), "abc");
    EXPECT_EQ(editor.cursor(), 2u);
  }
}

TEST(LineEditorTest, EveryPlainFunctionKeyIsSilent) {
  // F11 and F12 are added by hand because their scan codes don't follow that of F10; a loop
  // running on from F1 would take in other keys.
  std::vector<std::uint8_t> functionKeys = {scans::F11, scans::F12};
  for (std::uint8_t scan = scans::F1; scan <= scans::F10; ++scan) functionKeys.push_back(scan);
  for (std::uint8_t scan : functionKeys) {
    LineEditor editor;
    feed(editor, "abc");
    EXPECT_EQ(editor.handle(Key::scan(scan)), KeyOutcome::Nothing) << int(scan);
    EXPECT_EQ(editor.text(), "abc");
  }
}

TEST(LineEditorTest, AdmittedControlCodesAreTypedIntoTheLine) {
  // Codes with another use are left out: 2 and 6 are Ctrl+B and Ctrl+F, which move by words, while
  // 7 and 12 only beep.
  for (std::uint8_t byte : std::array<std::uint8_t, 11>{1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26}) {
    LineEditor editor;
    feed(editor, "a");
    EXPECT_EQ(editor.handle(Key::character(byte)), KeyOutcome::TextChanged) << int(byte);
    EXPECT_EQ(editor.text(), std::string("a") + static_cast<char>(byte));
  }
}

TEST(LineEditorTest, EveryByteFrom32To255IsTyped) {
  LineEditor editor;
  std::string expected;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  // The 224 characters fit within the limit of 255.
  for (int byte = 32; byte <= 255; ++byte) {
    EXPECT_EQ(editor.handle(Key::character(static_cast<std::uint8_t>(byte))),
              KeyOutcome::TextChanged)
        << byte;
    expected += static_cast<char>(byte);
  }
  EXPECT_EQ(editor.text(), expected);
}

TEST(LineEditorTest, RefusedCharactersBeepInEitherModeAndTheRestStillType) {
  for (const bool insert : {false, true}) {
    // The constructor's argument lists the characters to refuse, here only the code of Ctrl+Z.
    LineEditor editor(std::string_view("\x1a"));
    feed(editor, "abc<Home>");
    if (insert) feed(editor, "<Ins>");
    EXPECT_EQ(editor.handle(ctrl('Z')), KeyOutcome::Beep) << insert;
    EXPECT_EQ(editor.text(), "abc") << insert;
    EXPECT_EQ(editor.cursor(), 0u) << insert;
    // Other admitted control codes are still typed.
    EXPECT_EQ(feed(editor, "<C-y>"), KeyOutcome::TextChanged) << insert;
    // Inserting puts the code of Ctrl+Y before "abc"; overwriting replaces the a.
    EXPECT_EQ(editor.text(), insert ? "\x19"
                                      "abc"
                                    : "\x19"
                                      "bc")
        << insert;
  }
}

// A line typed full to its 255 characters.
LineEditor fullLine() {
  LineEditor editor;
  feed(editor, std::string(LineEditor::MAX_LENGTH, 'a'));
  return editor;
}

TEST(LineEditorTest, AFullLineRefusesToGrow) {
  struct Case {
    const char* name;
    const char* keys;
  };
  // The insert case needs <Ins>: in overwrite mode the b would replace the first a and the line
  // would not grow.
  const std::vector<Case> growers = {
      {"character at the end", "b"},
      {"right at the end", "<Right>"},
      {"insert in the middle", "<Home><Ins>b"},
      {"tab at the end", "<Tab>"},
  };
  for (const Case& c : growers) {
    LineEditor editor = fullLine();
    ASSERT_EQ(editor.text().size(), 255u);
    EXPECT_EQ(feed(editor, c.keys), KeyOutcome::Beep) << c.name;
    EXPECT_EQ(editor.text(), std::string(255, 'a')) << c.name;
  }
}

// The two letters typed for œ go in together or not at all.
TEST(LineEditorTest, AStandInThatWouldPassTheLimitIsRefusedWhole) {
  LineEditor editor;
  // 254 characters leave room for one more, but œ needs two.
  feed(editor, std::string(LineEditor::MAX_LENGTH - 1, 'a'));
  EXPECT_EQ(editor.handle(Key::text("oe")), KeyOutcome::Beep);
  EXPECT_EQ(editor.text(), std::string(254, 'a'));
  EXPECT_EQ(editor.cursor(), 254u);
  // Overwriting the last character leaves room for both.
  feed(editor, "<Left>");
  // With the cursor at 253, the o replaces the last a and the e is added after it, which makes
  // exactly 255.
  EXPECT_EQ(editor.handle(Key::text("oe")), KeyOutcome::TextChanged);
  EXPECT_EQ(editor.text(), std::string(253, 'a') + "oe");
}

TEST(LineEditorTest, AFullLineStillTakesOverwrites) {
  LineEditor editor = fullLine();
  EXPECT_EQ(feed(editor, "<Home>b"), KeyOutcome::TextChanged);
  EXPECT_EQ(editor.text(), "b" + std::string(254, 'a'));
}

TEST(LineEditorTest, TabNearTheLimitAddsWhatFitsAndBeeps) {
  LineEditor editor;
  feed(editor, std::string(252, 'a'));
  // A beep doesn't mean that nothing changed: the three spaces that fit are typed, and the beep
  // tells that the Tab wanted more.
  EXPECT_EQ(editor.handle(TAB), KeyOutcome::Beep);
  EXPECT_EQ(editor.text(), std::string(252, 'a') + "   ");
  EXPECT_EQ(editor.cursor(), 255u);
}

}  // namespace
}  // namespace lexibox
