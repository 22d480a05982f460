// SPDX-License-Identifier: MIT
#include "text/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace lexibox {
namespace {

// Fills every cell of `row` with `byte`.
void fillRow(Screen& screen, int row, char byte) {
  // Moving first drops a wrap left pending by an earlier write, so the first byte lands in column
  // 1. The last byte fills column 80 and leaves the cursor past the end without scrolling, which
  // makes this usable on rows 24 and 25 too.
  screen.moveTo(row, 1);
  for (int column = 1; column <= Screen::COLUMNS; ++column) {
    screen.drawCharacter(static_cast<std::uint8_t>(byte));
  }
}

// Gives each of the 25 rows its own letter: row 1 'A', row 2 'B', ...
void fillAllRows(Screen& screen) {
  // Row 25 gets 'A' + 25 - 1 = 'Y'. The move to row 25 discards the wrap pending after row 24, so
  // nothing scrolls. The label line must be off, or that move throws.
  for (int row = 1; row <= Screen::ROWS; ++row)
    fillRow(screen, row, static_cast<char>('A' + row - 1));
}

// Meant for comparison with rowBytes, which returns all 80 columns. rowText drops trailing blanks,
// so an empty row reads as "" there.
std::string fullRow(char byte) {
  return std::string(Screen::COLUMNS, byte);
}

// The bytes writeCharacter acts on instead of drawing. ControlBytesDrawNothing lists the same ten
// values, so a change to one list needs the same change in the other. Byte 8 is not among them and
// is drawn as a glyph.
bool isControlByte(int byte) {
  return byte == 7 || byte == 9 || byte == 10 || byte == 11 || byte == 12 || byte == 13 ||
         (byte >= 28 && byte <= 31);
}

TEST(ScreenTest, StartsBlankWithCursorHome) {
  Screen screen;
  EXPECT_EQ(screen.rowText(1), "");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ScreenTest, EveryByteOutsideTheControlsIsDrawnAsItsGlyph) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte <= 255; ++byte) {
    if (isControlByte(byte)) continue;
    Screen screen;
    screen.moveTo(3, 5);
    screen.writeCharacter(static_cast<std::uint8_t>(byte));
    // For 128 to 255 this also requires the cell to come back unsigned; as a signed char it would
    // compare as a negative number.
    EXPECT_EQ(screen.cell(3, 5), byte) << "byte " << byte;
    EXPECT_EQ(screen.row(), 3) << "byte " << byte;
    EXPECT_EQ(screen.column(), 6) << "byte " << byte;
  }
}

TEST(ScreenTest, ControlBytesDrawNothing) {
  for (int byte : {7, 9, 10, 11, 12, 13, 28, 29, 30, 31}) {
    Screen screen;
    // A filled row 25 reveals a scroll or a clear that reaches too far down, which a blank one
    // would hide.
    fillRow(screen, 25, 'z');
    screen.moveTo(3, 5);
    screen.writeCharacter(static_cast<std::uint8_t>(byte));
    // Byte 9 does write blanks from column 5 to column 8, but rowText drops them, so the row still
    // reads as empty.
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(screen.rowText(row), "") << "byte " << byte;
    EXPECT_EQ(screen.rowBytes(25), fullRow('z')) << "byte " << byte;
  }
}

struct CursorMoveCase {
  int byte;
  int row, column;          // where the cursor stands
  int wantRow, wantColumn;  // where the byte leaves it
};

class CursorControlTest : public ::testing::TestWithParam<CursorMoveCase> {};

TEST_P(CursorControlTest, MovesTheCursorWithinTheEdges) {
  const CursorMoveCase c = GetParam();
  Screen screen;
  screen.moveTo(c.row, c.column);
  screen.writeCharacter(static_cast<std::uint8_t>(c.byte));
  EXPECT_EQ(screen.row(), c.wantRow);
  EXPECT_EQ(screen.column(), c.wantColumn);
  // Even a control that stays at column 80 leaves no wrap pending; only drawing into that column
  // does.
  EXPECT_FALSE(screen.pastEnd());
}

// Rows 24 and 25 are closed to each other for the four arrow bytes: 28 and 31 stop at row 24,
// while 29 and 30 do not leave row 25. A line end does leave row 25, going to row 24 column 1.
INSTANTIATE_TEST_SUITE_P(Bytes, CursorControlTest,
                         ::testing::Values(
                             // 28: right, wrapping to the next row except on rows 24 and 25
                             CursorMoveCase{28, 5, 10, 5, 11}, CursorMoveCase{28, 5, 80, 6, 1},
                             CursorMoveCase{28, 1, 80, 2, 1}, CursorMoveCase{28, 23, 80, 24, 1},
                             CursorMoveCase{28, 24, 80, 24, 80}, CursorMoveCase{28, 25, 80, 25, 80},
                             CursorMoveCase{28, 25, 1, 25, 2},
                             // 29: left, wrapping to the row above except on rows 1 and 25
                             CursorMoveCase{29, 5, 10, 5, 9}, CursorMoveCase{29, 5, 1, 4, 80},
                             CursorMoveCase{29, 24, 1, 23, 80}, CursorMoveCase{29, 1, 1, 1, 1},
                             CursorMoveCase{29, 25, 1, 25, 1}, CursorMoveCase{29, 25, 80, 25, 79},
                             // 30: up, not from rows 1 and 25
                             CursorMoveCase{30, 5, 10, 4, 10}, CursorMoveCase{30, 24, 80, 23, 80},
                             CursorMoveCase{30, 1, 10, 1, 10}, CursorMoveCase{30, 25, 10, 25, 10},
                             // 31: down, not from rows 24 and 25
                             CursorMoveCase{31, 5, 10, 6, 10}, CursorMoveCase{31, 1, 1, 2, 1},
                             CursorMoveCase{31, 23, 80, 24, 80}, CursorMoveCase{31, 24, 10, 24, 10},
                             CursorMoveCase{31, 25, 10, 25, 10},
                             // 11: home; 10 and 13: a line end
                             CursorMoveCase{11, 20, 40, 1, 1}, CursorMoveCase{11, 25, 80, 1, 1},
                             CursorMoveCase{10, 5, 10, 6, 1}, CursorMoveCase{13, 5, 10, 6, 1},
                             CursorMoveCase{13, 24, 10, 24, 1}, CursorMoveCase{10, 25, 10, 24, 1},
                             // 7: the screen leaves the bell to the console and stays put
                             CursorMoveCase{7, 5, 10, 5, 10}));

TEST(ScreenTest, CursorMovingBytesEndThePastTheEndState) {
  struct Case {
    int byte, wantRow, wantColumn;
  };
  // The move starts from the stored position, row 5 column 80, and not from row 6 column 1, where
  // the next character would have gone. Byte 29 therefore gives column 79 of row 5, and byte 31
  // gives row 6 with the column kept at 80.
  for (const Case c : {Case{28, 6, 1}, Case{29, 5, 79}, Case{30, 4, 80}, Case{31, 6, 80}}) {
    Screen screen;
    screen.moveTo(5, 80);
    screen.writeCharacter('x');
    ASSERT_TRUE(screen.pastEnd());
    screen.writeCharacter(static_cast<std::uint8_t>(c.byte));
    EXPECT_FALSE(screen.pastEnd()) << "byte " << c.byte;
    EXPECT_EQ(screen.row(), c.wantRow) << "byte " << c.byte;
    EXPECT_EQ(screen.column(), c.wantColumn) << "byte " << c.byte;
    // The next character must land exactly on the new position. A wrap that was still pending
    // would push it to the start of another row.
    screen.writeCharacter('y');
    EXPECT_EQ(screen.cell(c.wantRow, c.wantColumn), 'y') << "byte " << c.byte;
  }
}

TEST(ScreenTest, FormFeedBlanksTheScrollingRowsOnly) {
  Screen screen;
  fillAllRows(screen);
  // Starting away from home makes the return to row 1 column 1 visible.
  screen.moveTo(12, 30);
  screen.writeCharacter(12);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(screen.rowText(row), "") << "row " << row;
  EXPECT_EQ(screen.rowBytes(25), fullRow('Y'));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

TEST(ScreenTest, LineEndOnRows24And25ScrollsRowsOneTo24AndKeepsRow25) {
  for (int fromRow : {24, 25}) {
    Screen screen;
    fillAllRows(screen);
    screen.moveTo(fromRow, 40);
    screen.lineEnd();
    // After one scroll each row holds what the row below it held: row 1 shows 'B' and row 23 shows
    // 'X', the old row 24. The loop stops at 23 because row 24 is the freshly blanked one.
    for (int row = 1; row <= 23; ++row) {
      EXPECT_EQ(screen.rowBytes(row), fullRow(static_cast<char>('A' + row))) << "row " << row;
    }
    EXPECT_EQ(screen.rowText(24), "") << "from row " << fromRow;
    EXPECT_EQ(screen.rowBytes(25), fullRow('Y')) << "from row " << fromRow;
    EXPECT_EQ(screen.row(), 24);
    EXPECT_EQ(screen.column(), 1);
  }
}

TEST(ScreenTest, LineEndAboveRow24MovesDownWithoutScrolling) {
  Screen screen;
  fillAllRows(screen);
  // Row 23 is the lowest row from which a line end only moves the cursor; from row 24 it scrolls.
  screen.moveTo(23, 7);
  screen.lineEnd();
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(screen.rowBytes(1), fullRow('A'));
  EXPECT_EQ(screen.rowBytes(24), fullRow('X'));
}

TEST(ScreenTest, WritingColumn80LeavesTheCursorPastTheEnd) {
  Screen screen;
  screen.moveTo(3, 1);
  for (int i = 0; i < Screen::COLUMNS; ++i) screen.writeCharacter('a');
  EXPECT_TRUE(screen.pastEnd());
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 80);
  // row() and column() stay on the cell just drawn, while cursorRow() and cursorColumn() tell
  // where the next character will go. The wrap itself waits until something is written.
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.rowText(4), "");  // asking moved nothing
}

TEST(ScreenTest, PastTheEndReportsRow24OnTheLastRows) {
  for (int row : {24, 25}) {
    Screen screen;
    fillAllRows(screen);
    screen.moveTo(row, 80);
    screen.writeCharacter('!');
    EXPECT_TRUE(screen.pastEnd());
    // From either row the pending wrap leads to row 24: on row 24 the scroll makes a new blank row
    // there, and a line end on row 25 goes up to it.
    EXPECT_EQ(screen.cursorRow(), 24) << "row " << row;
    EXPECT_EQ(screen.cursorColumn(), 1) << "row " << row;
    EXPECT_EQ(screen.rowBytes(1), fullRow('A')) << "asking must not scroll";
  }
}

TEST(ScreenTest, LineEndFromPastTheEndLeavesNoEmptyRow) {
  Screen screen;
  screen.moveTo(3, 80);
  screen.writeCharacter('a');
  // The line end uses up the pending wrap instead of adding to it, so the cursor goes from row 3
  // to row 4 and not to row 5.
  screen.lineEnd();
  EXPECT_FALSE(screen.pastEnd());
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.column(), 1);
}

TEST(ScreenTest, CharacterAfterPastTheEndStartsTheNextRow) {
  Screen screen;
  screen.moveTo(7, 80);
  screen.writeCharacter('a');
  screen.writeCharacter('b');
  EXPECT_EQ(screen.rowText(7), std::string(79, ' ') + "a");
  EXPECT_EQ(screen.rowText(8), "b");
  EXPECT_EQ(screen.row(), 8);
  EXPECT_EQ(screen.column(), 2);
}

TEST(ScreenTest, CharacterAfterPastTheEndOnRow24Scrolls) {
  Screen screen;
  fillAllRows(screen);
  screen.moveTo(24, 80);
  screen.writeCharacter('!');
  screen.writeCharacter('?');
  // Index 79 is column 80. The '!' was drawn on row 24 without scrolling; drawing '?' then
  // scrolled first, which carried the row of 'X' with its '!' up to row 23.
  EXPECT_EQ(screen.rowBytes(23), fullRow('X').replace(79, 1, "!"));
  EXPECT_EQ(screen.rowText(24), "?");
  EXPECT_EQ(screen.rowBytes(25), fullRow('Y'));
  EXPECT_EQ(screen.rowBytes(1), fullRow('B'));
}

struct TabCase {
  int column;      // where the tab starts
  int wantColumn;  // where it leaves the cursor (80 with pastEnd)
  bool wantPastEnd;
};

class TabTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabTest, WritesBlanksToTheNextTabStop) {
  const TabCase c = GetParam();
  Screen screen;
  // The 'x' background tells blanks written by the tab from cells it left alone.
  fillRow(screen, 2, 'x');
  screen.moveTo(2, c.column);
  screen.writeCharacter(9);
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), c.wantColumn);
  EXPECT_EQ(screen.pastEnd(), c.wantPastEnd);
  // Stops lie at 9, 17 and so on up to 73. A tab at column 8 blanks only column 8 and stops at 9.
  // From 73 on there is no further stop, so it blanks through column 80 and leaves the cursor past
  // the end.
  const int lastBlank = c.wantPastEnd ? 80 : c.wantColumn - 1;
  for (int column = 1; column <= 80; ++column) {
    const bool blanked = column >= c.column && column <= lastBlank;
    EXPECT_EQ(screen.cell(2, column), blanked ? ' ' : 'x') << "column " << column;
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, TabTest,
                         ::testing::Values(TabCase{1, 9, false}, TabCase{8, 9, false},
                                           TabCase{9, 17, false}, TabCase{40, 41, false},
                                           TabCase{65, 73, false}, TabCase{72, 73, false},
                                           TabCase{73, 80, true}, TabCase{79, 80, true},
                                           TabCase{80, 80, true}));

TEST(ScreenTest, TabFromPastTheEndStartsTheNextRow) {
  Screen screen;
  screen.moveTo(2, 80);
  screen.writeCharacter('a');
  screen.writeCharacter(9);
  // The pending wrap is carried out first, so the tab runs from column 1 of row 3 to column 9 and
  // the 'a' in column 80 survives.
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 9);
  EXPECT_EQ(screen.cell(2, 80), 'a');
}

TEST(ScreenTest, ClearBlanksEveryRowAndHomesTheCursor) {
  Screen screen;
  fillAllRows(screen);
  // Writing at column 80 leaves a wrap pending, so the test also shows that clear() drops it.
  screen.moveTo(10, 80);
  screen.writeCharacter('a');
  screen.clear();
  for (int row = 1; row <= Screen::ROWS; ++row) EXPECT_EQ(screen.rowText(row), "") << row;
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_FALSE(screen.pastEnd());
}

TEST(ScreenTest, ClearDrawsTheLabelLineOnRow25WhileItIsOn) {
  Screen screen;
  fillAllRows(screen);
  screen.setLabelLine(true);
  screen.clear();
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(screen.rowText(row), "") << row;
  // All 80 columns: the numbers 1 to 10 eight columns apart, blanks between.
  EXPECT_EQ(screen.rowBytes(25),
            "1       2       3       4       5       6       7       8       9       10      ");
  // Drawing the labels must not leave the cursor on row 25.
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);

  screen.setLabelLine(false);
  screen.clear();
  EXPECT_EQ(screen.rowText(25), "");
}

TEST(ScreenTest, MoveToRefusesPositionsOffTheScreen) {
  struct Case {
    int row, column;
  };
  // The pairs sit just outside each edge. Row 25 itself is allowed here because the label line is
  // off, so {25, 81} fails on its column alone.
  for (const Case c :
       {Case{0, 1}, Case{26, 1}, Case{1, 0}, Case{1, 81}, Case{-1, 5}, Case{25, 81}}) {
    Screen screen;
    screen.moveTo(4, 4);
    EXPECT_THROW(screen.moveTo(c.row, c.column), std::out_of_range) << c.row << "," << c.column;
    // A refused move must leave the old position untouched, so the check has to come before any
    // change.
    EXPECT_EQ(screen.row(), 4);
    EXPECT_EQ(screen.column(), 4);
  }
}

TEST(ScreenTest, MoveToRow25IsRefusedOnlyWhileTheLabelLineIsOn) {
  Screen screen;
  screen.moveTo(25, 80);
  EXPECT_EQ(screen.row(), 25);
  screen.setLabelLine(true);
  EXPECT_THROW(screen.moveTo(25, 1), std::out_of_range);
  screen.moveTo(24, 80);
  EXPECT_EQ(screen.row(), 24);
}

TEST(ScreenTest, MoveToEndsThePastTheEndState) {
  Screen screen;
  screen.moveTo(5, 80);
  screen.writeCharacter('a');
  // Moving to the very cell the cursor already reports still counts as a move: 'b' then overwrites
  // 'a' instead of starting row 6.
  screen.moveTo(5, 80);
  EXPECT_FALSE(screen.pastEnd());
  EXPECT_EQ(screen.cursorRow(), 5);
  EXPECT_EQ(screen.cursorColumn(), 80);
  screen.writeCharacter('b');
  EXPECT_EQ(screen.cell(5, 80), 'b');
  EXPECT_EQ(screen.rowText(6), "");
}

TEST(ScreenTest, DrawCharacterShowsControlBytesAsGlyphs) {
  Screen screen;
  screen.moveTo(2, 2);
  for (std::uint8_t byte : std::array<std::uint8_t, 7>{7, 9, 10, 12, 13, 28, 31})
    screen.drawCharacter(byte);
  // The leading blank is column 1, which was not drawn on. Seven glyphs from column 2 leave the
  // cursor at column 9.
  EXPECT_EQ(screen.rowText(2), std::string(" \x07\x09\x0a\x0c\x0d\x1c\x1f"));
  EXPECT_EQ(screen.column(), 9);
}

}  // namespace
}  // namespace lexibox
