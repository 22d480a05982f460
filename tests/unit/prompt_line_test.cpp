// SPDX-License-Identifier: MIT
#include "console/prompt_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "support/console_fixture.h"
#include "support/key_script.h"
#include "support/letters.h"

namespace lexibox {
namespace {

using std::chrono::milliseconds;
using test_support::letters;

constexpr char ENTER[] = "\r";
// Three characters wide, so typed text starts in column 4 and 77 characters fill the first row of
// 80; the wrapping numbers in the tests below rest on this.
const std::string PROMPT = "P> ";

// The tests queue their keys on the platform first and then call promptLine, which returns once
// Enter ends a line it accepts, or throws ProgramEnd on Ctrl+C. The final screen is checked with
// row() and cursor(); what shows only while the prompt waits is read from the frames recorded as
// keys are taken.
class PromptLineTest : public test_support::ConsoleFixture {
 protected:
  void scan(std::uint8_t code) { platform.typeScan(code); }
  void typeCtrl(char letter) { platform.type(ctrl(letter)); }
  std::string ask() { return promptLine(console, PROMPT); }
  // The cursor as stored in the screen model (past the end: column 80).
  std::pair<int, int> storedCursor() const {
    return {console.screen().row(), console.screen().column()};
  }
};

TEST_F(PromptLineTest, WritesThePromptWithNothingAdded) {
  // Recording has to be on before the prompt reads its keys, as the waiting screen is gone once
  // promptLine returns.
  platform.recordFrames(true);
  platform.type("o");
  platform.type(ENTER);
  EXPECT_EQ(promptLine(console, "Your choice ==> "), "o");
  EXPECT_EQ(row(1), "Your choice ==> o");
  ASSERT_FALSE(platform.framesAtKeys().empty());
  const Screen& waiting = platform.framesAtKeys().front();  // on show when 'o' was taken
  // The prompt has 16 characters, so the 17th byte is the blank cell under the cursor. Anything
  // added to the prompt would push the cursor past column 17.
  EXPECT_EQ(waiting.rowBytes(1).substr(0, 17), "Your choice ==>  ");
  EXPECT_EQ(waiting.cursorColumn(), 17);
  EXPECT_EQ(waiting.cursorLook(), CursorLook::Underline);
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
  EXPECT_EQ(console.screen().cursorLook(), CursorLook::Hidden);
}

// The rejected line stays on row 1 and the prompt is written again on row 4. Inside quotes the
// comma is accepted, and the quotes themselves are not part of the result.
TEST_F(PromptLineTest, CommaOutsideQuotesAsksAgainAfterAnEmptyRow) {
  platform.type("o,c");
  platform.type(ENTER);
  platform.type("\"o, c\"");
  platform.type(ENTER);
  EXPECT_EQ(ask(), "o, c");
  EXPECT_EQ(row(1), "P> o,c");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "Redo from start");
  EXPECT_EQ(row(4), "P> \"o, c\"");
  EXPECT_EQ(cursor(), std::make_pair(5, 1));
}

// Insert is switched on before the rejected line. In the second line 'z' typed at Home replaces
// the 'x' and gives "zy"; had insert mode lasted, the result would be "zxy".
TEST_F(PromptLineTest, RedoStartsAnEmptyLineInOverwriteMode) {
  platform.typeScan(scans::INSERT);
  platform.type("a,b");
  platform.type(ENTER);
  platform.type("xy");
  platform.typeScan(scans::HOME);
  platform.type("z");
  platform.type(ENTER);
  EXPECT_EQ(ask(), "zy");
  EXPECT_EQ(row(4), "P> zy");
}

TEST_F(PromptLineTest, BlanksAroundTheAnswerAreDropped) {
  platform.type("   hello   ");
  platform.type(ENTER);
  EXPECT_EQ(ask(), "hello");
  EXPECT_EQ(row(1), "P>    hello");
}

// A different letter comes last, so that it would show in the result if it were taken. The prompt
// and 255 letters make 258 cells: three full rows hold 240, which leaves 18 on row 4.
TEST_F(PromptLineTest, The256thCharacterBeepsAndIsNotAdded) {
  platform.type(std::string(255, 'a'));
  platform.type("b");
  platform.type(ENTER);
  EXPECT_EQ(ask(), std::string(255, 'a'));
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(row(4), std::string(3 + 255 - 240, 'a'));
}

// The third argument lists the characters to refuse; 0x1A is what Ctrl+Z types. One bell sounds
// and the line goes on, so 'c' lands right after 'b'.
TEST_F(PromptLineTest, RefusedCharacterBeepsAndIsNeitherShownNorTaken) {
  platform.type("ab");
  typeCtrl('Z');
  platform.type("c");
  platform.type(ENTER);
  EXPECT_EQ(promptLine(console, PROMPT, "\x1a"), "abc");
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(row(1), "P> abc");
}

TEST_F(PromptLineTest, WithoutRefusedCharactersCtrlZIsTyped) {
  platform.type("ab");
  typeCtrl('Z');
  platform.type(ENTER);
  EXPECT_EQ(ask(), "ab\x1a");
  EXPECT_EQ(bells(), 0);
}

// A frame is taken before its key acts, so the half block first shows in the frame of 'b', the key
// after Ins.
TEST_F(PromptLineTest, CursorLookFollowsTheModeWhileWaiting) {
  platform.recordFrames(true);
  typeKeys("a<Ins>b<Enter>");
  ask();
  // The frames on show when each key was taken: a, Ins, b, Enter.
  const auto& frames = platform.framesAtKeys();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].cursorLook(), CursorLook::Underline);
  EXPECT_EQ(frames[1].cursorLook(), CursorLook::Underline);
  EXPECT_EQ(frames[2].cursorLook(), CursorLook::HalfBlock);
  EXPECT_EQ(frames[3].cursorLook(), CursorLook::HalfBlock);
  EXPECT_EQ(frames[3].rowText(1), "P> ab");
  EXPECT_EQ(frames[3].cursorColumn(), 6);
}

// Rows 1 and 2 of a 100-character line typed after the 3-character prompt.
std::string firstRow(const std::string& line) {
  return PROMPT + line.substr(0, 77);
}
// Holds for lines of 77 to 157 characters; a longer one would run on to a third row.
std::string secondRow(const std::string& line) {
  return line.substr(77);
}

TEST_F(PromptLineTest, LongLineWrapsAndIsRedrawnAcrossRows) {
  platform.recordFrames(true);
  const std::string typed = letters(100);
  platform.type(typed);
  typeKeys("<Home><Ins>X<Home><Del><Del><Del>");
  platform.type(ENTER);
  const std::string result = ask();

  const std::string inserted = "X" + typed;
  // Keys 0 to 99 are the letters, 100 is Home, 101 is Ins and 102 is the 'X', so index 103 shows
  // the line right after the insertion.
  const Screen& afterInsert = platform.framesAtKeys()[103];  // when the Home after 'X' was taken
  EXPECT_EQ(afterInsert.rowText(1), firstRow(inserted));
  EXPECT_EQ(afterInsert.rowText(2), secondRow(inserted));
  EXPECT_EQ(afterInsert.cursorRow(), 1);
  EXPECT_EQ(afterInsert.cursorColumn(), 5);

  // The three Dels take the 'X' and the first two letters. The line shrinks from 101 to 98
  // characters, so row 2 goes from 24 to 21 and its last three cells must be blanked.
  const std::string shortened = inserted.substr(3);
  EXPECT_EQ(result, shortened);
  EXPECT_EQ(row(1), firstRow(shortened));
  EXPECT_EQ(row(2), secondRow(shortened));
  EXPECT_EQ(row(3), "");
}

TEST_F(PromptLineTest, CursorWaitsOnTheNextRowOfAWrappedLine) {
  platform.recordFrames(true);
  platform.type(letters(78));
  typeKeys("<Left><Enter>");
  ask();
  const auto& frames = platform.framesAtKeys();  // 78 characters, Left, Enter
  ASSERT_EQ(frames.size(), 80u);
  EXPECT_EQ(frames[78].cursorRow(), 2);  // after 78 characters: row 2, column 2
  EXPECT_EQ(frames[78].cursorColumn(), 2);
  EXPECT_EQ(frames[79].cursorRow(), 2);  // Left: onto the 78th character
  EXPECT_EQ(frames[79].cursorColumn(), 1);
}

// The prompt and 77 letters fill exactly 80 columns. Enter must then move down once only, to row
// 2, and not once for the full row and again for the line end.
TEST_F(PromptLineTest, LineFillingItsRowEndsWithoutAnEmptyRow) {
  platform.type(letters(77));
  platform.type(ENTER);
  ask();
  EXPECT_EQ(row(1), PROMPT + letters(77));
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
}

TEST_F(PromptLineTest, PromptFillingItsRowStartsTheLineOnTheNextRow) {
  platform.type("ab");
  platform.type(ENTER);
  EXPECT_EQ(promptLine(console, std::string(80, '>')), "ab");
  EXPECT_EQ(row(1), std::string(80, '>'));
  EXPECT_EQ(row(2), "ab");
  EXPECT_EQ(cursor(), std::make_pair(3, 1));
}

// Enter ends the line from the cursor's row, which Home made row 1, yet the whole line is
// returned. The next output then overwrites the start of row 2 and leaves the rest of it standing.
TEST_F(PromptLineTest, EnterOnAnEarlierRowEndsTheLineBelowThatRow) {
  const std::string typed = letters(100);
  platform.type(typed);
  scan(scans::HOME);
  platform.type(ENTER);
  EXPECT_EQ(ask(), typed);
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
  console.writeText("next", false);
  EXPECT_EQ(row(2), "next" + secondRow(typed).substr(4));
}

TEST_F(PromptLineTest, LongLineOnRow24ScrollsAndKeepsItsStart) {
  console.moveCursor(23, 1);
  console.writeText("marker", false);
  console.moveCursor(25, 1);
  console.writeText("bottom", false);
  console.moveCursor(24, 1);
  const std::string typed = letters(170);  // with the prompt: 77 + 80 + 13
  platform.type(typed);
  // The two scrolls have moved the line's start from row 24 to row 22, so the 'X' must be drawn
  // there. End goes back to row 24, which makes Enter scroll once more; row 25 stays put
  // throughout.
  typeKeys("<Home>X<End>");
  platform.type(ENTER);
  const std::string expected = "X" + typed.substr(1);
  EXPECT_EQ(ask(), expected);
  // Two scrolls while typing, one for Enter's line end on row 24.
  EXPECT_EQ(row(20), "marker");
  EXPECT_EQ(row(21), PROMPT + expected.substr(0, 77));
  EXPECT_EQ(row(22), expected.substr(77, 80));
  EXPECT_EQ(row(23), expected.substr(157));
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "bottom");
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

// 93 cells need two rows, so typing scrolls once and the line stands on rows 23 and 24. The redraw
// after Del has to start from row 23, not from the row where the prompt was first written.
TEST_F(PromptLineTest, EditingAfterAScrollDrawsOnTheMovedRows) {
  console.moveCursor(24, 1);
  platform.type(letters(90));
  typeKeys("<Home><Del>");
  platform.type(ENTER);  // on the line's first row, now row 23: no scroll
  const std::string expected = letters(90).substr(1);
  EXPECT_EQ(ask(), expected);
  EXPECT_EQ(row(22), "");
  EXPECT_EQ(row(23), PROMPT + expected.substr(0, 77));
  EXPECT_EQ(row(24), expected.substr(77));
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

// The two Lefts put the cursor inside the line, yet "*Break*" follows its last character. Only a
// key that arrives after the waiting ones are discarded answers the message.
TEST_F(PromptLineTest, CtrlCWritesBreakAndEndsAfterOneKey) {
  platform.type("abc");
  scan(scans::LEFT);
  scan(scans::LEFT);
  typeCtrl('C');
  platform.type("q");  // typed ahead: thrown away
  platform.typeAfter(milliseconds(500), ch('z'));
  platform.typeAfter(milliseconds(500), ch('w'));
  try {
    ask();
    FAIL() << "Ctrl+C must end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(row(1), "P> abc*Break*");
  EXPECT_EQ(row(2), "Hit any key to return to system");
  EXPECT_EQ(cursor(), std::make_pair(3, 1));
  EXPECT_EQ(platform.discardCount(), 1);
  EXPECT_EQ(platform.pendingKeys(), 1u);  // only 'z' was read
  EXPECT_EQ(console.readKey(), ch('w'));
  EXPECT_EQ(console.screen().cursorLook(), CursorLook::Hidden);
}

// Home leaves the cursor on row 1, while the line's end is on row 2 after its 23 letters; the
// break text belongs there.
TEST_F(PromptLineTest, CtrlCAfterAWrappedLineWritesBreakAtItsEnd) {
  const std::string typed = letters(100);
  platform.type(typed);
  scan(scans::HOME);
  typeCtrl('C');
  platform.typeAfter(milliseconds(100), ch('z'));
  EXPECT_THROW(ask(), ProgramEnd);
  EXPECT_EQ(row(2), secondRow(typed) + "*Break*");
  EXPECT_EQ(row(3), "Hit any key to return to system");
}

// The key ends the pause at 300 ms without being consumed, so the prompt still finds it.
TEST_F(PromptLineTest, KeyTypedDuringAPauseIsTheFirstKeyOfThePrompt) {
  platform.typeAfter(milliseconds(300), ch('y'));
  console.pause(2);
  EXPECT_EQ(platform.now(), milliseconds(300));
  platform.type(ENTER);
  EXPECT_EQ(ask(), "y");
  EXPECT_EQ(row(1), "P> y");
}

// Ctrl+T acts while the prompt waits and adds nothing to the answer. With the labels on, row 25
// survives a clear and is closed to the cursor; a second Ctrl+T gives it back.
TEST_F(PromptLineTest, CtrlTSwitchesTheLabelLineOnRow25) {
  typeCtrl('T');
  platform.type("a");
  platform.type(ENTER);
  EXPECT_EQ(ask(), "a");
  EXPECT_TRUE(console.screen().labelLine());
  console.clearScreen();
  EXPECT_EQ(row(25), "1       2       3       4       5       6       7       8       9       10");
  EXPECT_THROW(console.moveCursor(25, 1), std::out_of_range);

  typeCtrl('T');
  platform.type(ENTER);
  ask();
  console.clearScreen();
  EXPECT_EQ(row(25), "");
  console.moveCursor(25, 1);
  EXPECT_EQ(cursor(), std::make_pair(25, 1));
}

}  // namespace
}  // namespace lexibox
