// SPDX-License-Identifier: MIT
#include "console/field_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "keys/key_decoder.h"
#include "support/console_fixture.h"
#include "support/letters.h"
#include "support/scripted_platform.h"

namespace lexibox {
namespace {

using namespace std::chrono_literals;
using test_support::letters;

constexpr std::uint8_t BLOCK = 0xB0;

std::string bytes(std::initializer_list<std::uint8_t> list) {
  return std::string(list.begin(), list.end());
}

int differentCells(const Screen& a, const Screen& b) {
  int count = 0;
  for (int row = 1; row <= Screen::ROWS; ++row) {
    for (int column = 1; column <= Screen::COLUMNS; ++column) {
      if (a.cell(row, column) != b.cell(row, column)) ++count;
    }
  }
  return count;
}

class FieldEditorTest : public test_support::ConsoleFixture {
 protected:
  // Writes `prompt` from column 1 of `promptRow` and edits the field after it.
  std::string edit(std::string_view prompt = "Word: ", int promptRow = 5) {
    console.moveCursor(promptRow, 1);
    console.writeText(prompt, false);
    std::string text = "left over from before";
    editField(console, text, static_cast<int>(prompt.size()) + 1);
    return text;
  }

  void typeByte(std::uint8_t byte) { platform.type(Key::character(byte)); }
};

TEST_F(FieldEditorTest, EnterAtOnceGivesEmptyTextAndOneClick) {
  typeByte(chars::ENTER);
  EXPECT_EQ(edit(), "");
  EXPECT_EQ(row(5), "Word:");
  EXPECT_EQ(console.screen().cell(5, 7), ' ');
  EXPECT_EQ(cursor(), std::make_pair(6, 1));
  EXPECT_EQ(console.screen().cell(6, 1), ' ');
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(platform.tones().size(), 1u);
}

TEST_F(FieldEditorTest, BackspaceRemovesTheLastCharacterAndTheBlockFollowsIt) {
  platform.type("ab");
  typeByte(chars::BACKSPACE);
  platform.typeAfter(1s, Key::character('c'));
  typeByte(chars::ENTER);
  platform.recordFrames(true);

  EXPECT_EQ(edit(), "ac");
  EXPECT_EQ(row(5), "Word: ac");
  EXPECT_EQ(clicks(), 5);

  // While the user hesitates after the Backspace, the block blinks right after "a".
  bool blockAfterA = false;
  for (const Screen& frame : platform.frames()) {
    if (frame.rowBytes(5).substr(0, 9) == "Word: a" + bytes({BLOCK, ' '})) blockAfterA = true;
  }
  EXPECT_TRUE(blockAfterA);
}

TEST_F(FieldEditorTest, BackspaceOnAnEmptyFieldClicksAndStaysInTheStartColumn) {
  console.writeText("Word: xyz", false);  // stale cells where the field begins
  typeByte(chars::BACKSPACE);
  platform.typeAfter(1s, Key::character(chars::ENTER));
  platform.recordFrames(true);
  console.moveCursor(5, 1);
  std::string text = "old";
  editField(console, text, 7);

  EXPECT_EQ(text, "");
  EXPECT_EQ(clicks(), 2);
  ASSERT_FALSE(platform.frames().empty());
  const Screen& waiting = platform.frames().front();
  EXPECT_EQ(waiting.row(), 5);
  EXPECT_EQ(waiting.column(), 7);
  EXPECT_EQ(waiting.cell(5, 7), BLOCK);
}

TEST_F(FieldEditorTest, CtrlHErasesAndCtrlMEnds) {
  platform.type("xy");
  typeByte('H' - '@');
  platform.type("z");
  typeByte('M' - '@');
  EXPECT_EQ(edit(), "xz");
  EXPECT_EQ(cursor(), std::make_pair(6, 1));
}

struct RefusalCase {
  const char* name;
  FieldLimits limits;
  std::string before;  // typed first, all of it taken
  Key refused;
  std::string after;  // typed next, all of it taken
};
void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class FieldLimitTest : public FieldEditorTest, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  std::string editWithLimits() {
    console.moveCursor(5, 1);
    console.writeText("Word: ", false);
    std::string text = "left over";
    editField(console, text, 7, GetParam().limits);
    return text;
  }
};

TEST_P(FieldLimitTest, RefusedKeyRingsTheBellAndLeavesNoTrace) {
  const RefusalCase& c = GetParam();
  platform.type(c.before);
  platform.type(c.refused);
  platform.type(c.after);
  typeByte(chars::ENTER);

  EXPECT_EQ(editWithLimits(), c.before + c.after);
  // Nothing between the keys around it: no echo was left behind.
  EXPECT_EQ(row(5), "Word: " + c.before + c.after);
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(clicks(), static_cast<int>(c.before.size() + c.after.size()) + 1);
}

constexpr std::string_view FILE_BREAKERS{"\x1a\"", 2};

INSTANTIATE_TEST_SUITE_P(
    Limits, FieldLimitTest,
    ::testing::Values(
        RefusalCase{"CtrlZ", {FILE_BREAKERS}, "de", Key::character(26), "ux"},
        RefusalCase{"DoubleQuote", {FILE_BREAKERS}, "a", Key::character('"'), "b"},
        RefusalCase{"DoubleQuoteFirst", {FILE_BREAKERS}, "", Key::character('"'), "b"},
        RefusalCase{"KeyPastTheLongestText", {"", 3}, "abc", Key::character('d'), ""},
        RefusalCase{"AccentKeyPastTheLongestText", {"", 2}, "ab", Key::scan(scans::F1), ""},
        RefusalCase{"TabPastTheLongestText", {"", 1}, "a", Key::character(chars::TAB), ""},
        // The two letters that stand for œ go in together or not at all.
        RefusalCase{"StandInPastTheLongestText", {"", 3}, "ab", Key::text("oe"), ""},
        // A character that code page 437 lacks, such as the oe of "soeur",
        // in any field.
        RefusalCase{"ForeignCharacter", {}, "s", Key::foreignCharacter(), "ur"},
        RefusalCase{"ForeignCharacterAtTheStart", {}, "", Key::foreignCharacter(), "x"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Bytes as a terminal under C.UTF-8 sends them, in one read, decoded as the
// program decodes them.
struct DecodedBytesCase {
  const char* name;
  std::string bytes;
  std::string text;  // what the field keeps
  int bells;
};
void PrintTo(const DecodedBytesCase& c, std::ostream* out) {
  *out << c.name;
}

class FieldDecodedBytesTest : public FieldEditorTest,
                              public ::testing::WithParamInterface<DecodedBytesCase> {};

TEST_P(FieldDecodedBytesTest, WhatIsNoCharacterRingsAndIsNotStored) {
  KeyDecoder decoder;
  decoder.feed(std::string_view(GetParam().bytes));
  decoder.elapsed(KeyDecoder::ESCAPE_DELAY);
  while (const auto key = decoder.nextKey()) platform.type(*key);
  typeByte(chars::ENTER);
  EXPECT_EQ(edit(), GetParam().text);
  EXPECT_EQ(bells(), GetParam().bells);
}

std::string letterAndMarks(int marks) {
  std::string text = "e";
  for (int i = 0; i < marks; ++i) text += "\xCC\x81";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, FieldDecodedBytesTest,
    ::testing::Values(DecodedBytesCase{"ByteFF",
                                       "a\xff"
                                       "b",
                                       "ab", 1},
                      DecodedBytesCase{"Latin1EAcute", "a\xe9", "a", 1},
                      DecodedBytesCase{"EAcuteInUtf8", "a\xc3\xa9", "a\x82", 0},
                      DecodedBytesCase{"LetterAndThirtyMarks", "a" + letterAndMarks(30), "a", 1},
                      DecodedBytesCase{"LetterAndThirtyOneMarks", "a" + letterAndMarks(31), "a",
                                       2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FieldEditorTest, FullFieldStillEndsAndMakesRoomWithBackspace) {
  platform.type("abc");
  typeByte(chars::BACKSPACE);
  platform.type("de");  // d takes the place of c; e is one too many
  typeByte(chars::ENTER);
  console.moveCursor(5, 1);
  console.writeText("Word: ", false);
  std::string text;
  editField(console, text, 7, FieldLimits{"", 3});
  EXPECT_EQ(text, "abd");
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(cursor(), std::make_pair(6, 1));
}

struct EdgeCase {
  const char* name;
  std::string prompt;
  std::string typed;  // typed first; every byte of it is taken
  std::uint8_t probe;
  bool taken;
  int blockRow;
  int blockColumn;
};
void PrintTo(const EdgeCase& c, std::ostream* out) {
  *out << c.name;
}

class RightEdgeTest : public FieldEditorTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(RightEdgeTest, RefusesWhatWouldLeaveNoRoomForTheBlock) {
  const EdgeCase& c = GetParam();
  platform.type(c.typed);
  typeByte(c.probe);
  platform.typeAfter(1s, Key::character(chars::ENTER));
  platform.recordFrames(true);

  EXPECT_EQ(edit(c.prompt), c.typed + (c.taken ? bytes({c.probe}) : ""));
  EXPECT_EQ(clicks(), static_cast<int>(c.typed.size()) + (c.taken ? 1 : 0) + 1);
  // A key that cannot be shown is refused aloud, never dropped unheard.
  EXPECT_EQ(bells(), c.taken ? 0 : 1);
  // The last two frames are the block and the blank of the blinking cursor.
  const auto& frames = platform.frames();
  ASSERT_GE(frames.size(), 2u);
  bool blockShown = false;
  for (auto frame = frames.end() - 2; frame != frames.end(); ++frame) {
    EXPECT_FALSE(frame->pastEnd());
    EXPECT_EQ(frame->row(), c.blockRow);
    EXPECT_EQ(frame->column(), c.blockColumn);
    if (frame->cell(c.blockRow, c.blockColumn) == BLOCK) blockShown = true;
  }
  EXPECT_TRUE(blockShown);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RightEdgeTest,
    ::testing::Values(
        EdgeCase{"WordFillsColumn78", "Word: ", std::string(71, 'x'), 'y', true, 5, 79},
        EdgeCase{"SeventyThirdCharacter", "Word: ", std::string(72, 'x'), 'y', false, 5, 79},
        EdgeCase{"SixtySeventhOfDefinition", "Definition: ", std::string(66, 'x'), 'y', false, 5,
                 79},
        EdgeCase{"TabToTheLastStop", "Word: ", std::string(65, 'x'), chars::TAB, true, 5, 73},
        EdgeCase{"TabPastTheLastStop", "Word: ", std::string(66, 'x'), chars::TAB, false, 5, 73},
        EdgeCase{"CursorRightIntoColumn80", "Word: ", std::string(72, 'x'), chars::CTRL_BACKSLASH,
                 false, 5, 79},
        EdgeCase{"CursorLeftFromColumn1", "Word: ", "\n", chars::CTRL_RIGHT_BRACKET, false, 6, 1},
        EdgeCase{"LineFeedAtTheEdge", "Word: ", std::string(72, 'x'), chars::LINE_FEED, true, 6,
                 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Where one cell is left before the block's, the two letters typed for œ
// are refused whole in a field that stays on its row; one letter still fits.
TEST_F(FieldEditorTest, AStandInIsRefusedWholeWhereOnlyOneLetterFits) {
  platform.type(std::string(71, 'x'));
  platform.type(Key::text("oe"));
  platform.type(Key::text("A"));
  typeByte(chars::ENTER);
  EXPECT_EQ(edit(), std::string(71, 'x') + "A");
  EXPECT_EQ(row(5), "Word: " + std::string(71, 'x') + "A");
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(clicks(), 71 + 1 + 1);
}

TEST_F(FieldEditorTest, EnterOnTheLastScrollingRowScrolls) {
  console.writeText("first", false);
  console.moveCursor(2, 1);
  console.writeText("second", false);
  console.moveCursor(25, 1);
  console.writeText("bottom", false);
  platform.type("hi");
  typeByte(chars::ENTER);

  EXPECT_EQ(edit("Word: ", 24), "hi");
  EXPECT_EQ(row(1), "second");
  EXPECT_EQ(row(23), "Word: hi");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "bottom");
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(FieldEditorTest, BackspaceClicksBeforeTheRedrawOtherKeysAfterTheEcho) {
  platform.type("ab");
  typeByte(chars::BACKSPACE);
  typeByte(chars::ENTER);
  platform.recordFrames(true);
  EXPECT_EQ(edit(), "a");

  // Keys typed ahead click back to back: each click waits for the one before
  // it and shows the screen meanwhile.
  const auto tones = platform.tones();
  ASSERT_EQ(tones.size(), 4u);
  for (std::size_t i = 1; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].at, tones[i - 1].at + tones[i - 1].duration);
  }
  // What the terminal showed as each click of a, b, Backspace, Enter began.
  const auto& shown = platform.framesAtSounds();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1].rowText(5), "Word: ab");  // b echoed before its click
  EXPECT_EQ(shown[2].rowText(5), "Word: ab");  // Backspace clicks before the redraw
  EXPECT_EQ(shown[3].rowText(5), "Word: a");   // Enter echoed before its click
  EXPECT_EQ(shown[3].row(), 6);
  EXPECT_EQ(shown[3].column(), 1);
}

TEST_F(FieldEditorTest, KeysTypedWhileTheBlockBlinksClickAtOnce) {
  platform.typeAfter(400ms, Key::character('a'));
  platform.typeAfter(250ms, Key::character(chars::ENTER));
  EXPECT_EQ(edit(), "a");
  const auto tones = platform.tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].at, 400ms);
  EXPECT_EQ(tones[1].at, 650ms);
}

TEST_F(FieldEditorTest, IdleFieldBlinksTheBlockOneCellAtATime) {
  platform.typeAfter(1s, Key::character(chars::ENTER));
  platform.recordFrames(true);
  edit();

  const auto& frames = platform.frames();
  // Lively, but resting between changes rather than redrawing flat out.
  ASSERT_GE(frames.size(), 4u);
  ASSERT_LE(frames.size(), 20u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].cell(5, 7), i % 2 == 0 ? BLOCK : ' ') << "frame " << i;
    EXPECT_EQ(frames[i].cursorLook(), CursorLook::Hidden);
    if (i > 0) {
      EXPECT_EQ(differentCells(frames[i - 1], frames[i]), 1) << "frame " << i;
    }
  }
}

TEST_F(FieldEditorTest, BackspaceAfterALineFeedRedrawsOnTheCursorRow) {
  platform.type("a\nb");
  typeByte(chars::BACKSPACE);
  typeByte(chars::BACKSPACE);
  typeByte(chars::ENTER);
  EXPECT_EQ(edit(), "a");
  EXPECT_EQ(row(7), "      a");
  EXPECT_EQ(cursor(), std::make_pair(8, 1));
}

TEST_F(FieldEditorTest, RedrawEndingInColumn80KeepsTheCursorOnTheScreen) {
  // Typed from row 5, four rows up reach row 1, where moving left from
  // column 1 stays put. Redrawn from row 6 after the Backspace, the same
  // moves wrap into column 80 of the row above.
  const std::string moves =
      std::string(4, '\x1e') + std::string(7, '\x1d') + std::string(5, '\x1f');
  platform.type(moves + "z");
  typeByte(chars::BACKSPACE);
  platform.type("q");  // no room for it there
  typeByte(chars::ENTER);

  EXPECT_EQ(edit(), moves);
  EXPECT_EQ(cursor(), std::make_pair(7, 1));
}

// The answer field of the quiz: "Word======> " on row 7, the field from
// column 13, running on onto the next rows.
constexpr std::string_view ANSWER_PROMPT = "Word======> ";
constexpr int ANSWER_ROW = 7;
constexpr int ANSWER_COLUMN = 13;
constexpr int ROW_ROOM = 78 - ANSWER_COLUMN + 1;  // 66 characters a row

// Writes the prompt on its row with a line of its own above it, types
// `script`, edits a run-on field and gives back what was typed.
std::string editRunOn(Console& console, ScriptedPlatform& platform, std::string_view keys,
                      FieldLimits limits = {}) {
  console.moveCursor(1, 1);
  console.writeText("Comment: above the field", false);
  console.moveCursor(ANSWER_ROW, 1);
  console.writeText(ANSWER_PROMPT, false);
  platform.type(keys);
  std::string text = "left over";
  editField(console, text, ANSWER_COLUMN, limits, FieldRows::RunOn);
  return text;
}

std::string under(std::string_view text) {
  return std::string(ANSWER_COLUMN - 1, ' ') + std::string(text);
}

class RunOnFieldTest : public FieldEditorTest {
 protected:
  std::string edit(std::string_view keys, FieldLimits limits = {}) {
    return editRunOn(console, platform, keys, limits);
  }
};

TEST_F(RunOnFieldTest, SixtySixCharactersStayOnTheRowAndTheNextGoesOnBelow) {
  const std::string first(ROW_ROOM, 'a');
  platform.type(first);
  platform.typeAfter(1s, Key::character('b'));  // the block blinks meanwhile
  platform.recordFrames(true);
  EXPECT_EQ(edit("c\r"), first + "bc");
  EXPECT_EQ(row(ANSWER_ROW), std::string(ANSWER_PROMPT) + first);
  EXPECT_EQ(row(ANSWER_ROW + 1), under("bc"));
  EXPECT_EQ(cursor(), std::make_pair(ANSWER_ROW + 2, 1));
  EXPECT_EQ(bells(), 0);
  EXPECT_EQ(clicks(), ROW_ROOM + 3);
  // With the row full, the block stood in column 79, never in column 80.
  bool blockInColumn79 = false;
  for (const Screen& frame : platform.frames()) {
    EXPECT_FALSE(frame.pastEnd());
    EXPECT_NE(frame.cell(ANSWER_ROW, Screen::COLUMNS), BLOCK);
    if (frame.cell(ANSWER_ROW, 79) == BLOCK) blockInColumn79 = true;
  }
  EXPECT_TRUE(blockInColumn79);
}

TEST_F(RunOnFieldTest, BackspaceGoesBackAcrossTheRowBoundary) {
  const std::string first(ROW_ROOM, 'a');
  platform.type(first + "b");
  typeByte(chars::BACKSPACE);
  platform.typeAfter(1s, Key::character(chars::BACKSPACE));
  platform.typeAfter(1s, Key::character('z'));
  platform.recordFrames(true);
  EXPECT_EQ(edit("\r"), first.substr(1) + "z");
  EXPECT_EQ(row(ANSWER_ROW), std::string(ANSWER_PROMPT) + first.substr(1) + "z");
  EXPECT_EQ(row(ANSWER_ROW + 1), "");
  EXPECT_EQ(cursor(), std::make_pair(ANSWER_ROW + 1, 1));
  // While the user paused after the first Backspace, the block blinked at
  // the end of the first row and nothing was left on the second.
  bool blockAtRowEnd = false;
  for (const Screen& frame : platform.frames()) {
    if (frame.cell(ANSWER_ROW, 79) == BLOCK && frame.rowText(ANSWER_ROW + 1).empty()) {
      blockAtRowEnd = true;
    }
  }
  EXPECT_TRUE(blockAtRowEnd);
}

TEST_F(RunOnFieldTest, LongTextScrollsTheRowsAboveAndEndsBelowItsLastRow) {
  // 31 rows of field from row 7: the screen scrolls 13 rows while it is
  // typed, and once more for Enter on row 24.
  const std::string text = letters(2000);
  EXPECT_EQ(edit(text + "\r"), text);
  const int fieldRows = (2000 + ROW_ROOM - 1) / ROW_ROOM;
  const int scrolled = ANSWER_ROW + fieldRows - Screen::LAST_SCROLL_ROW;
  for (int screenRow = 1; screenRow < Screen::LAST_SCROLL_ROW; ++screenRow) {
    const int fieldRow = screenRow + scrolled - ANSWER_ROW;
    EXPECT_EQ(row(screenRow),
              under(text.substr(static_cast<std::size_t>(fieldRow * ROW_ROOM), ROW_ROOM)))
        << "row " << screenRow;
  }
  EXPECT_EQ(row(Screen::LAST_SCROLL_ROW), "");
  EXPECT_EQ(cursor(), std::make_pair(Screen::LAST_SCROLL_ROW, 1));
}

TEST_F(RunOnFieldTest, TextStopsAtTheLongestAListHolds) {
  EXPECT_EQ(edit("abcd\r", FieldLimits{"", 3}), "abc");
  EXPECT_EQ(bells(), 1);
}

// Typing `typed`, erasing `erased` characters with Backspace and typing
// `then` must show exactly what typing the result at once shows: the
// erased characters leave no trace, wherever the text had taken the cursor.
struct EraseCase {
  const char* name;
  std::string typed;
  int erased;
  std::string then;
};
void PrintTo(const EraseCase& c, std::ostream* out) {
  *out << c.name;
}

class RunOnEraseTest : public RunOnFieldTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(RunOnEraseTest, ShowsWhatTypingTheResultShows) {
  const EraseCase& c = GetParam();
  std::string keys = c.typed;
  keys.append(static_cast<std::size_t>(c.erased), static_cast<char>(chars::BACKSPACE));
  keys += c.then + "\r";
  const std::size_t kept = c.typed.size() - std::min(c.typed.size(), std::size_t(c.erased));
  const std::string result = c.typed.substr(0, kept) + c.then;
  EXPECT_EQ(edit(keys), result);

  ScriptedPlatform directPlatform;
  Console direct(directPlatform.platform());
  EXPECT_EQ(editRunOn(direct, directPlatform, result + "\r"), result);
  for (int r = 1; r <= Screen::ROWS; ++r) {
    EXPECT_EQ(row(r), direct.screen().rowText(r)) << "row " << r;
  }
  EXPECT_EQ(cursor(), std::make_pair(direct.cursorRow(), direct.cursorColumn()));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RunOnEraseTest,
    ::testing::Values(EraseCase{"WithinTheFirstRow", "abc", 1, "d"},
                      EraseCase{"BackToTheFirstRow", letters(70), 5, "xy"},
                      EraseCase{"EmptiedFromTheSecondRow", letters(67), 67, "q"},
                      EraseCase{"TooManyBackspaces", letters(3), 9, "r"},
                      // 19 rows from row 7: the screen scrolled one row, and
                      // typing the result scrolls it by one row too.
                      EraseCase{"AfterScrolling", letters(18 * 66 + 10), 11, "st"},
                      // 30 rows: the prompt and the rows above scrolled away.
                      EraseCase{"AfterScrollingPastTheTop", letters(1980), 25, "st"},
                      EraseCase{"TabsAcrossTheEdge", letters(60) + "\t\t\t", 1, "u"},
                      EraseCase{"LineFeedInTheText", "ab\ncd", 2, "e"},
                      EraseCase{"CursorMovesUpAndLeft", "ab\x1e\x1e\x1d" + letters(80), 3, "v"},
                      EraseCase{"FormFeedClearsTheRowsAbove",
                                "ab\x0c"
                                "cd",
                                1, "w"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace lexibox
