#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/key_script.h"

namespace lexibox {
namespace {

const Key HOME = Key::scan(scans::HOME);
const Key END = Key::scan(scans::END);
const Key LEFT = Key::scan(scans::LEFT);
const Key RIGHT = Key::scan(scans::RIGHT);
const Key INS = Key::scan(scans::INSERT);
const Key DEL = Key::scan(scans::DELETE);
const Key CTRL_LEFT = Key::scan(scans::CTRL_LEFT);
const Key CTRL_RIGHT = Key::scan(scans::CTRL_RIGHT);
const Key CTRL_END = Key::scan(scans::CTRL_END);
const Key BACKSPACE = Key::character(chars::BACKSPACE);
const Key TAB = Key::character(chars::TAB);
const Key ESC = Key::character(chars::ESC);

// One piece of a key script: a text types each of its bytes, a Key itself.
struct Step {
  Step(const char* typed) : text(typed) {}
  Step(std::string typed) : text(std::move(typed)) {}
  Step(Key k) : key(k), isKey(true) {}
  std::string text;
  Key key{};
  bool isKey = false;
};

std::vector<Key> script(std::initializer_list<Step> steps) {
  std::vector<Key> keys;
  for (const Step& step : steps) {
    if (step.isKey) {
      keys.push_back(step.key);
    } else {
      for (char c : step.text) keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    }
  }
  return keys;
}

// Feeds the keys and returns what the last one did.
KeyOutcome feed(LineEditor& editor, const std::vector<Key>& keys) {
  KeyOutcome last = KeyOutcome::Nothing;
  for (Key key : keys) last = editor.handle(key);
  return last;
}

struct EditCase {
  const char* name;
  std::vector<Key> keys;
  std::string text;    // the line afterwards
  std::size_t cursor;  // the cursor index afterwards
  bool insert;         // the mode afterwards
  KeyOutcome last;     // what the last key did
};

class LineEditorEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorEditTest, LeavesTheLineCursorAndMode) {
  const EditCase& c = GetParam();
  LineEditor editor;
  EXPECT_EQ(feed(editor, c.keys), c.last);
  EXPECT_EQ(editor.text(), c.text);
  EXPECT_EQ(editor.cursor(), c.cursor);
  EXPECT_EQ(editor.insertMode(), c.insert);
}

using O = KeyOutcome;

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorEditTest,
    ::testing::Values(
        EditCase{"Typing", script({"abc"}), "abc", 3, false, O::TextChanged},
        EditCase{"HomeThenCharacterReplaces", script({"abc", HOME, "X"}), "Xbc", 1, false,
                 O::TextChanged},
        EditCase{"HomeInsCharacterInserts", script({"abc", HOME, INS, "X"}), "Xabc", 1, true,
                 O::TextChanged},
        EditCase{"InsHomeCharacterReplaces", script({"abc", INS, HOME, "X"}), "Xbc", 1, false,
                 O::TextChanged},
        EditCase{"InsTwiceIsOverwrite", script({"abc", HOME, INS, INS, "X"}), "Xbc", 1, false,
                 O::TextChanged},
        EditCase{"CtrlRSwitchesInsertMode", script({"abc", HOME, ctrl('R'), "X"}), "Xabc", 1, true,
                 O::TextChanged},
        EditCase{"OverwriteAtTheEndAdds", script({"ab", LEFT, "XYZ"}), "aXYZ", 4, false,
                 O::TextChanged},
        EditCase{"BackspaceRemovesLeftOfTheCursor", script({"abcd", LEFT, LEFT, BACKSPACE}), "acd",
                 1, false, O::TextChanged},
        EditCase{"BackspaceAtTheStartRemovesUnderTheCursor", script({"abc", HOME, BACKSPACE}), "bc",
                 0, false, O::TextChanged},
        EditCase{"BackspaceOnAnEmptyLine", script({BACKSPACE}), "", 0, false, O::Nothing},
        EditCase{"DelRemovesUnderTheCursor", script({"abc", HOME, RIGHT, DEL}), "ac", 1, false,
                 O::TextChanged},
        EditCase{"DelAtTheEndDoesNothing", script({"abc", DEL}), "abc", 3, false, O::Nothing},
        EditCase{"LeftStopsAtTheStart", script({"ab", LEFT, LEFT, LEFT}), "ab", 0, false,
                 O::CursorMoved},
        EditCase{"CtrlRightBracketIsLeft", script({"ab", Key::character(29)}), "ab", 1, false,
                 O::CursorMoved},
        EditCase{"RightMovesInsideTheLine", script({"abc", HOME, RIGHT}), "abc", 1, false,
                 O::CursorMoved},
        EditCase{"RightAtTheEndAddsABlank", script({"ab", RIGHT, "c"}), "ab c", 4, false,
                 O::TextChanged},
        EditCase{"CtrlBackslashIsRight", script({"ab", Key::character(28)}), "ab ", 3, false,
                 O::TextChanged},
        EditCase{"HomeAndEnd", script({"abc", HOME, END}), "abc", 3, false, O::CursorMoved},
        EditCase{"CtrlKAndCtrlN", script({"abc", ctrl('K'), "x", ctrl('N'), "y"}), "xbcy", 4, false,
                 O::TextChanged},
        EditCase{"CtrlEndRemovesToTheEnd", script({"abcdef", HOME, RIGHT, RIGHT, CTRL_END}), "ab",
                 2, false, O::TextChanged},
        EditCase{"CtrlERemovesToTheEnd", script({"abcdef", LEFT, LEFT, ctrl('E')}), "abcd", 4,
                 false, O::TextChanged},
        EditCase{"EscClearsTheLine", script({"abc", LEFT, ESC}), "", 0, false, O::TextChanged},
        EditCase{"CtrlUClearsTheLine", script({"abc", ctrl('U'), "z"}), "z", 1, false,
                 O::TextChanged},
        EditCase{"TabOnAnEmptyLine", script({TAB}), std::string(8, ' '), 8, false, O::TextChanged},
        EditCase{"TabToTheNextMultipleOfEight", script({"abc", TAB, "d"}), "abc     d", 9, false,
                 O::TextChanged},
        EditCase{"TabFromAMultipleOfEightAddsEight", script({"abcdefgh", TAB}),
                 "abcdefgh" + std::string(8, ' '), 16, false, O::TextChanged},
        EditCase{"TabOverwritesInOverwriteMode", script({"abcdefghij", HOME, RIGHT, TAB}),
                 "a       ij", 8, false, O::TextChanged},
        EditCase{"TabInsertsInInsertMode", script({"abcdefghij", HOME, RIGHT, INS, TAB}),
                 "a       bcdefghij", 8, true, O::TextChanged},
        EditCase{"CtrlIIsTab", script({"ab", Key::character(9)}), "ab      ", 8, false,
                 O::TextChanged},
        EditCase{"CtrlJDoesNothing", script({"ab", Key::character(10)}), "ab", 2, false,
                 O::Nothing},
        EditCase{"FunctionKeysAreSilent", script({"ab", Key::scan(scans::F1)}), "ab", 2, false,
                 O::Nothing},
        EditCase{"UpBeeps", script({"ab", Key::scan(scans::UP)}), "ab", 2, false, O::Beep},
        EditCase{"EnterEndsTheLine", script({"ab", LEFT, Key::character(13)}), "ab", 1, false,
                 O::EndLine},
        EditCase{"CtrlCBreaks", script({"ab", ctrl('C')}), "ab", 2, false, O::Break},
        EditCase{"CtrlTSwitchesTheLabelLine", script({"ab", ctrl('T')}), "ab", 2, false,
                 O::ToggleLabelLine}),
    [](const ::testing::TestParamInfo<EditCase>& testCase) {
      return std::string(testCase.param.name);
    });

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
  feed(editor, script({c.line}));
  for (std::size_t i = editor.text().size(); i > c.from; --i) editor.handle(LEFT);
  return editor;
}

TEST_P(LineEditorWordTest, MovesByWordsOfLettersAndDigits) {
  const WordCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(
    Lines, LineEditorWordTest,
    ::testing::Values(WordCase{"one two  three", 14, 9, 14}, WordCase{"one two  three", 9, 4, 14},
                      WordCase{"one two  three", 11, 9, 14}, WordCase{"one two  three", 7, 4, 9},
                      WordCase{"one two  three", 5, 4, 9}, WordCase{"one two  three", 4, 0, 9},
                      WordCase{"one two  three", 0, 0, 4}, WordCase{"a1,B2;c3", 8, 6, 8},
                      WordCase{"a1,B2;c3", 3, 0, 6},
                      WordCase{"ab\x82"
                               "cd",
                               5, 3, 5},
                      WordCase{"ab\x82"
                               "cd",
                               0, 0, 3},
                      WordCase{"  ab", 2, 2, 4}, WordCase{"ab  ", 4, 0, 4},
                      WordCase{"--", 1, 1, 2}));

TEST(LineEditorTest, KeysKeepOrEndInsertMode) {
  struct Case {
    Key key;
    bool keeps;
  };
  const std::vector<Case> cases = {
      {Key::character('x'), true},
      {BACKSPACE, true},
      {DEL, true},
      {TAB, true},
      {ctrl('T'), true},
      {ctrl('A'), true},
      {Key::scan(scans::F1), true},
      {Key::scan(scans::F12), true},
      {Key::scan(scans::UP), true},
      {Key::unknown(), true},
      {LEFT, false},
      {Key::character(29), false},
      {RIGHT, false},
      {Key::character(28), false},
      {CTRL_LEFT, false},
      {ctrl('B'), false},
      {CTRL_RIGHT, false},
      {ctrl('F'), false},
      {HOME, false},
      {ctrl('K'), false},
      {END, false},
      {ctrl('N'), false},
      {CTRL_END, false},
      {ctrl('E'), false},
      {ESC, false},
      {ctrl('U'), false},
      {Key::character(10), false},
  };
  for (const Case& c : cases) {
    LineEditor editor;
    feed(editor, script({"abc", HOME, RIGHT, INS}));
    ASSERT_TRUE(editor.insertMode());
    editor.handle(c.key);
    EXPECT_EQ(editor.insertMode(), c.keeps)
        << "key " << int(c.key.extended) << "/" << int(c.key.code);
  }
}

TEST(LineEditorTest, KeysWithoutMeaningBeepAndChangeNothing) {
  const std::vector<Key> meaningless = {Key::scan(scans::UP),
                                        Key::scan(scans::DOWN),
                                        Key::scan(scans::PAGE_UP),
                                        Key::scan(scans::PAGE_DOWN),
                                        Key::scan(scans::CTRL_HOME),
                                        Key::scan(scans::SHIFT_TAB),
                                        Key::scan(30) /* Alt+A */,
                                        Key::scan(scans::ALT_1),
                                        Key::scan(scans::SHIFT_F1),
                                        Key::scan(scans::CTRL_F1),
                                        Key::scan(scans::ALT_F1),
                                        Key::scan(scans::SHIFT_F11),
                                        Key::scan(scans::CTRL_F12),
                                        Key::scan(scans::ALT_F12),
                                        Key::unknown(),
                                        ctrl('G'),
                                        ctrl('L'),
                                        Key::character(30),
                                        Key::character(31),
                                        Key::character(0)};
  for (Key key : meaningless) {
    LineEditor editor;
    feed(editor, script({"abc", LEFT}));
    EXPECT_EQ(editor.handle(key), KeyOutcome::Beep) << int(key.extended) << "/" << int(key.code);
    EXPECT_EQ(editor.text(), "abc");
    EXPECT_EQ(editor.cursor(), 2u);
  }
}

TEST(LineEditorTest, EveryPlainFunctionKeyIsSilent) {
  std::vector<std::uint8_t> functionKeys = {scans::F11, scans::F12};
  for (std::uint8_t scan = scans::F1; scan <= scans::F10; ++scan) functionKeys.push_back(scan);
  for (std::uint8_t scan : functionKeys) {
    LineEditor editor;
    feed(editor, script({"abc"}));
    EXPECT_EQ(editor.handle(Key::scan(scan)), KeyOutcome::Nothing) << int(scan);
    EXPECT_EQ(editor.text(), "abc");
  }
}

TEST(LineEditorTest, AdmittedControlCodesAreTypedIntoTheLine) {
  for (std::uint8_t byte : std::array<std::uint8_t, 11>{1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26}) {
    LineEditor editor;
    feed(editor, script({"a"}));
    EXPECT_EQ(editor.handle(Key::character(byte)), KeyOutcome::TextChanged) << int(byte);
    EXPECT_EQ(editor.text(), std::string("a") + static_cast<char>(byte));
  }
}

TEST(LineEditorTest, EveryByteFrom32To255IsTyped) {
  LineEditor editor;
  std::string expected;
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
    LineEditor editor(std::string_view("\x1a"));
    feed(editor, script({"abc", HOME}));
    if (insert) feed(editor, script({INS}));
    EXPECT_EQ(editor.handle(ctrl('Z')), KeyOutcome::Beep) << insert;
    EXPECT_EQ(editor.text(), "abc") << insert;
    EXPECT_EQ(editor.cursor(), 0u) << insert;
    // Other admitted control codes are still typed.
    EXPECT_EQ(feed(editor, script({ctrl('Y')})), KeyOutcome::TextChanged) << insert;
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
  feed(editor, script({std::string(LineEditor::MAX_LENGTH, 'a')}));
  return editor;
}

TEST(LineEditorTest, AFullLineRefusesToGrow) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
  };
  const std::vector<Case> growers = {
      {"character at the end", script({"b"})},
      {"right at the end", script({RIGHT})},
      {"insert in the middle", script({HOME, INS, "b"})},
      {"tab at the end", script({TAB})},
  };
  for (const Case& c : growers) {
    LineEditor editor = fullLine();
    ASSERT_EQ(editor.text().size(), 255u);
    EXPECT_EQ(feed(editor, c.keys), KeyOutcome::Beep) << c.name;
    EXPECT_EQ(editor.text(), std::string(255, 'a')) << c.name;
  }
}

TEST(LineEditorTest, AFullLineStillTakesOverwrites) {
  LineEditor editor = fullLine();
  EXPECT_EQ(feed(editor, script({HOME, "b"})), KeyOutcome::TextChanged);
  EXPECT_EQ(editor.text(), "b" + std::string(254, 'a'));
}

TEST(LineEditorTest, TabNearTheLimitAddsWhatFitsAndBeeps) {
  LineEditor editor;
  feed(editor, script({std::string(252, 'a')}));
  EXPECT_EQ(editor.handle(TAB), KeyOutcome::Beep);
  EXPECT_EQ(editor.text(), std::string(252, 'a') + "   ");
  EXPECT_EQ(editor.cursor(), 255u);
}

}  // namespace
}  // namespace lexibox
