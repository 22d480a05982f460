// SPDX-License-Identifier: MIT
#include "platform/render_plan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lexibox {
namespace {

// Checks how a frame to draw is worked out from what the terminal shows, the next screen, the
// terminal's size and its cursor abilities. planRender returns a plan with the cells, cursor and
// shape to send, plus the state shown afterwards, which goes into the next call; several tests
// chain calls that way. Screen positions count from 1 and plan positions from 0. A terminal too
// small for the screen gets a centred notice instead, and the remembered frame is dropped. The
// last tests cover which cursor shape method a terminal type gets and the escape sequences for it.
constexpr TerminalSize FULL{25, 80};
constexpr TerminalSize WIDE{40, 132};
constexpr TerminalCapabilities SHAPES{};
using Content = RenderPlan::Content;

// A screen with `text` written from row `row`, column `column`.
Screen screenWith(int row, int column, const std::string& text) {
  // A new Screen is blank, so the text is the only thing on it that a first frame has to draw.
  Screen screen;
  screen.moveTo(row, column);
  for (char byte : text) screen.drawCharacter(static_cast<std::uint8_t>(byte));
  return screen;
}

// What the terminal shows once `screen` was fully drawn.
ShownFrame shownAfter(const Screen& screen, TerminalSize size = FULL) {
  // Starting from an empty ShownFrame makes this a first frame, so the result remembers the whole
  // screen and, if the cursor is visible, its shape.
  return planRender(ShownFrame{}, screen, size, SHAPES).shown;
}

// Cells as "row,column=byte", so that a failure reads at a glance.
std::vector<std::string> describe(const std::vector<CellDraw>& cells) {
  std::vector<std::string> result;
  for (const CellDraw& cell : cells) {
    result.push_back(std::to_string(cell.row) + "," + std::to_string(cell.column) + "=" +
                     std::string(1, static_cast<char>(cell.byte)));
  }
  return result;
}

TEST(RenderPlan, AFirstFrameErasesAndDrawsEveryCellThatIsNotBlank) {
  // Byte 0 shows as a blank but is not the erased terminal's blank: it is drawn.
  Screen next = screenWith(3, 5, "Hi");
  next.moveTo(25, 80);
  next.drawCharacter(0);
  // The terminal is larger than the screen, and the cells keep their place at the top left: row 3,
  // column 5 becomes 2,4 and is not centred.
  const RenderPlan plan = planRender(ShownFrame{}, next, WIDE, SHAPES);
  EXPECT_EQ(plan.content, Content::Frame);
  EXPECT_TRUE(plan.erase);
  EXPECT_EQ(plan.cells, (std::vector<CellDraw>{{2, 4, 'H'}, {2, 5, 'i'}, {24, 79, 0}}));
  ASSERT_TRUE(plan.shown.screen);
  // The plan hands back the whole screen as the new shown state, and the next call compares
  // against it.
  EXPECT_EQ(*plan.shown.screen, next);
}

TEST(RenderPlan, OnlyTheChangedCellsAreDrawn) {
  const Screen before = screenWith(10, 17, "abc");
  Screen after = before;
  after.moveTo(10, 18);
  // Overwrites the b of "abc", so one cell of the three differs from the frame already shown.
  after.drawCharacter('X');  // column 18 changes, 17 and 19 stay
  after.moveTo(25, 80);
  after.drawCharacter('Z');  // the bottom-right cell
  const RenderPlan plan = planRender(shownAfter(before), after, FULL, SHAPES);
  EXPECT_EQ(plan.content, Content::Frame);
  EXPECT_FALSE(plan.erase);
  EXPECT_EQ(describe(plan.cells), (std::vector<std::string>{"9,17=X", "24,79=Z"}));
  ASSERT_TRUE(plan.shown.screen);
  EXPECT_EQ(*plan.shown.screen, after);
}

TEST(RenderPlan, AnUnchangedFrameDrawsNothingAndSendsNoShape) {
  // The trailing space of the prompt looks the same as a blank cell and must not cause a draw
  // either.
  Screen screen = screenWith(10, 1, "Your choice ==> ");
  screen.setCursorLook(CursorLook::Underline);
  const ShownFrame shown = shownAfter(screen);
  const RenderPlan plan = planRender(shown, screen, FULL, SHAPES);
  EXPECT_EQ(plan.content, Content::Frame);
  EXPECT_FALSE(plan.erase);
  EXPECT_TRUE(plan.cells.empty());
  // An empty shape means that nothing has to be sent. The shape the terminal has is still
  // remembered in shown, as checked below.
  EXPECT_FALSE(plan.shape);
  EXPECT_TRUE(plan.cursorVisible);
  EXPECT_EQ(plan.shown.shape, CursorShape::Underline);
}

TEST(RenderPlan, NothingIsDrawnBeforeTheFirstFrame) {
  // Without a next screen, and with a terminal that is large enough, there is neither a frame nor
  // a notice.
  const RenderPlan plan = planRender(ShownFrame{}, std::nullopt, FULL, SHAPES);
  EXPECT_EQ(plan.content, Content::Nothing);
  EXPECT_TRUE(plan.cells.empty());
  EXPECT_TRUE(plan.notice.empty());
}

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into an unnamed
// namespace. That is why the unnamed namespace is closed before this function and opened again
// after it.
void PrintTo(const NoticeLine& line, std::ostream* out) {
  *out << "{" << line.row << ", " << line.column << ", \"" << line.text << "\"}";
}

namespace {

// One terminal size that is too small, with the notice lines expected on it. Sizes are given as
// rows, then columns, while the notice text names columns first: {23, 80} reads "80x23".
struct SmallCase {
  const char* name;
  TerminalSize size;
  std::vector<NoticeLine> notice;
};

class SmallTerminal : public ::testing::TestWithParam<SmallCase> {};

// The shown state starts with a drawn screen and an underline cursor, so the test can tell what
// the notice forgets (the screen) from what it keeps (the shape).
TEST_P(SmallTerminal, ShowsTheNoticeInsteadOfTheScreenAndForgetsTheFrame) {
  Screen screen = screenWith(1, 1, "LEXIBOX");
  screen.setCursorLook(CursorLook::Underline);
  const ShownFrame shown = shownAfter(screen);
  // The notice must win both when there is a screen to draw and when there is none yet.
  for (const std::optional<Screen>& next :
       {std::optional<Screen>(screen), std::optional<Screen>()}) {
    const RenderPlan plan = planRender(shown, next, GetParam().size, SHAPES);
    EXPECT_EQ(plan.content, Content::Notice);
    EXPECT_TRUE(plan.erase);
    EXPECT_TRUE(plan.cells.empty());
    EXPECT_EQ(plan.notice, GetParam().notice);
    EXPECT_FALSE(plan.cursorVisible);
    EXPECT_FALSE(plan.shape);
    // Forgetting the screen is what forces a full redraw once the terminal is large enough again.
    EXPECT_FALSE(plan.shown.screen);
    EXPECT_EQ(plan.shown.shape, CursorShape::Underline);  // the terminal still has it
  }
}

// Lines are centred with the division rounded down. The first line has 45 characters, so on 80
// columns it starts at (80 - 45) / 2 = 17, and two lines on 23 rows start at row (23 - 2) / 2 =
// 10. With fewer rows than lines, the notice starts at row 0 and its last lines are dropped. A
// word wider than the terminal is cut to the width, so on four columns "Please" becomes "Plea".
INSTANTIATE_TEST_SUITE_P(
    Sizes, SmallTerminal,
    ::testing::Values(
        SmallCase{
            "OneRowShort",
            {23, 80},
            {{10, 17, "Please enlarge the terminal to at least 80x24"}, {11, 34, "(now 80x23)"}}},
        SmallCase{
            "OneColumnShort",
            {40, 79},
            {{19, 17, "Please enlarge the terminal to at least 80x24"}, {20, 34, "(now 79x40)"}}},
        // Narrower than the notice: wrapped between words, so that
        // the size needed and the size now both show.
        SmallCase{"FortyColumns",
                  {20, 40},
                  {{8, 0, "Please enlarge the terminal to at least"},
                   {9, 17, "80x24"},
                   {10, 14, "(now 40x20)"}}},
        SmallCase{"TwentyColumns",
                  {10, 20},
                  {{3, 1, "Please enlarge the"},
                   {4, 0, "terminal to at least"},
                   {5, 7, "80x24"},
                   {6, 4, "(now 20x10)"}}},
        SmallCase{"FewerRowsThanTheWrappedNotice",
                  {3, 20},
                  {{0, 1, "Please enlarge the"}, {1, 0, "terminal to at least"}, {2, 7, "80x24"}}},
        SmallCase{"NarrowerThanAWord",
                  {24, 4},
                  {{7, 0, "Plea"},
                   {8, 0, "enla"},
                   {9, 0, "the"},
                   {10, 0, "term"},
                   {11, 1, "to"},
                   {12, 1, "at"},
                   {13, 0, "leas"},
                   {14, 0, "80x2"},
                   {15, 0, "(now"},
                   {16, 0, "4x24"}}},
        SmallCase{"OneRowOnly", {1, 30}, {{0, 0, "Please enlarge the terminal to"}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(RenderPlan, AfterTheNoticeTheWholeScreenIsDrawnAgain) {
  const Screen screen = screenWith(5, 1, "kept");
  // The notice frame in between has the same screen as before and after it. If the old frame were
  // still remembered, the plan below would find no changes and leave the notice on the terminal.
  const ShownFrame duringNotice = planRender(shownAfter(screen), screen, {10, 40}, SHAPES).shown;
  const RenderPlan plan = planRender(duringNotice, screen, FULL, SHAPES);
  EXPECT_EQ(plan.content, Content::Frame);
  EXPECT_TRUE(plan.erase);
  EXPECT_EQ(describe(plan.cells), (std::vector<std::string>{"4,0=k", "4,1=e", "4,2=p", "4,3=t"}));
}

// 24 rows are enough for a frame although the screen has a row 25, which is left out of the
// drawing.
TEST(RenderPlan, ATerminalOf24RowsShowsRows1To24Only) {
  Screen screen;
  screen.moveTo(24, 1);
  screen.drawCharacter('a');
  screen.moveTo(25, 1);
  screen.drawCharacter('b');
  const RenderPlan first = planRender(ShownFrame{}, screen, {24, 80}, SHAPES);
  EXPECT_EQ(describe(first.cells), (std::vector<std::string>{"23,0=a"}));

  Screen changed = screen;
  changed.moveTo(25, 2);
  changed.drawCharacter('c');
  // The two screens differ in row 25 alone, and that row is not visible here, so the change must
  // not produce a cell outside the terminal.
  EXPECT_TRUE(planRender(first.shown, changed, {24, 80}, SHAPES).cells.empty());
}

// A cursor position on the screen, counted from 1, and what the plan must say about it, counted
// from 0. An empty shape means that none is sent.
struct CursorCase {
  const char* name;
  CursorLook look;
  int row, column;  // where the screen's cursor stands
  bool pastEnd;     // it stands past the end of its row
  TerminalSize size;
  bool visible;  // the terminal's cursor shows
  int shownRow, shownColumn;
  std::optional<CursorShape> shape;
};

class Cursor : public ::testing::TestWithParam<CursorCase> {};

TEST_P(Cursor, ShowsWhereAndHowTheScreenSays) {
  const CursorCase& c = GetParam();
  Screen screen;
  screen.moveTo(c.row, c.column);
  // With the cursor on column 80, drawing one character leaves it past the end of the row. The
  // plan must still give column 79, the last one on an 80-column terminal.
  if (c.pastEnd) screen.drawCharacter('x');
  screen.setCursorLook(c.look);
  const RenderPlan plan = planRender(ShownFrame{}, screen, c.size, SHAPES);
  EXPECT_EQ(plan.cursorVisible, c.visible);
  EXPECT_EQ(plan.cursorRow, c.shownRow);
  EXPECT_EQ(plan.cursorColumn, c.shownColumn);
  EXPECT_EQ(plan.shape, c.shape);
  // The call starts from an empty ShownFrame, so the remembered shape can come from this plan
  // alone.
  EXPECT_EQ(plan.shown.shape, c.shape);
}

// A position is planned even for a hidden cursor. On 24 rows, a cursor on row 25 is held at the
// last row, 23 from 0, and hidden; as a hidden cursor it gets no shape. Row 24 is the last one
// that shows it.
INSTANTIATE_TEST_SUITE_P(
    Looks, Cursor,
    ::testing::Values(CursorCase{"HiddenSendsNoShape", CursorLook::Hidden, 10, 17, false, FULL,
                                 false, 9, 16, std::nullopt},
                      CursorCase{"UnderlineInOverwriteMode", CursorLook::Underline, 10, 17, false,
                                 FULL, true, 9, 16, CursorShape::Underline},
                      CursorCase{"HalfBlockIsTheBlockShape", CursorLook::HalfBlock, 3, 1, false,
                                 FULL, true, 2, 0, CursorShape::Block},
                      CursorCase{"PastTheEndStaysOnColumn80", CursorLook::Underline, 4, 80, true,
                                 FULL, true, 3, 79, CursorShape::Underline},
                      CursorCase{"OnRow25Of24RowsIsHidden",
                                 CursorLook::Underline,
                                 25,
                                 5,
                                 false,
                                 {24, 80},
                                 false,
                                 23,
                                 4,
                                 std::nullopt},
                      CursorCase{"OnRow24Of24RowsShows",
                                 CursorLook::HalfBlock,
                                 24,
                                 5,
                                 false,
                                 {24, 80},
                                 true,
                                 23,
                                 4,
                                 CursorShape::Block}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(RenderPlan, AShapeIsSentOnlyWhenItChanges) {
  Screen screen = screenWith(10, 1, "Your choice ==> ");
  screen.setCursorLook(CursorLook::Underline);
  // Each step passes the previous plan's shown state on, as a running program would. Starting
  // again from an empty ShownFrame would send the shape every time.
  RenderPlan plan = planRender(ShownFrame{}, screen, FULL, SHAPES);
  EXPECT_EQ(plan.shape, CursorShape::Underline);

  screen.setCursorLook(CursorLook::Hidden);  // hiding keeps the shape the terminal has
  plan = planRender(plan.shown, screen, FULL, SHAPES);
  EXPECT_FALSE(plan.shape);
  EXPECT_FALSE(plan.cursorVisible);
  EXPECT_EQ(plan.shown.shape, CursorShape::Underline);

  screen.setCursorLook(CursorLook::Underline);
  // The cursor shows again with the shape it had before hiding, so nothing is sent. Compare the
  // Linux console below, where the same step sends it again.
  plan = planRender(plan.shown, screen, FULL, SHAPES);
  EXPECT_FALSE(plan.shape);
  EXPECT_TRUE(plan.cursorVisible);

  screen.setCursorLook(CursorLook::HalfBlock);
  plan = planRender(plan.shown, screen, FULL, SHAPES);
  // Now the wanted shape differs from the remembered one, so it goes out.
  EXPECT_EQ(plan.shape, CursorShape::Block);
}

TEST(RenderPlan, ATerminalWithoutShapesGetsTheCursorButNoShape) {
  Screen screen = screenWith(10, 1, "Your choice ==> ");
  screen.setCursorLook(CursorLook::HalfBlock);
  const RenderPlan plan =
      planRender(ShownFrame{}, screen, FULL, TerminalCapabilities{CursorShapes::None});
  EXPECT_TRUE(plan.cursorVisible);
  EXPECT_FALSE(plan.shape);
  // Nothing was sent, so nothing may be remembered as the terminal's shape.
  EXPECT_FALSE(plan.shown.shape);
}

// On the Linux console, hiding the cursor and showing it again resets its
// shape, so the shape goes out again each time the cursor shows.
TEST(RenderPlan, OnTheLinuxConsoleTheShapeIsSentAgainWhenTheCursorShowsAgain) {
  constexpr TerminalCapabilities CONSOLE{CursorShapes::LinuxConsole};
  Screen screen = screenWith(10, 1, "Your choice ==> ");
  screen.setCursorLook(CursorLook::HalfBlock);
  RenderPlan plan = planRender(ShownFrame{}, screen, FULL, CONSOLE);
  EXPECT_EQ(plan.shape, CursorShape::Block);

  // A cursor that stays visible keeps its shape on the console as well, so an identical frame must
  // not send it again.
  plan = planRender(plan.shown, screen, FULL, CONSOLE);
  EXPECT_FALSE(plan.shape) << "nothing changed";

  screen.setCursorLook(CursorLook::Hidden);
  // No shape goes out while the cursor is hidden; it has to wait for the frame that shows the
  // cursor.
  plan = planRender(plan.shown, screen, FULL, CONSOLE);
  EXPECT_FALSE(plan.cursorVisible);
  EXPECT_FALSE(plan.shape);

  screen.setCursorLook(CursorLook::HalfBlock);
  plan = planRender(plan.shown, screen, FULL, CONSOLE);
  EXPECT_TRUE(plan.cursorVisible);
  // The look is the same HalfBlock as before the hiding, so it is the reappearing cursor that
  // makes the shape necessary, not a change of look.
  EXPECT_EQ(plan.shape, CursorShape::Block);

  // The notice hides the cursor too.
  const ShownFrame afterNotice = planRender(plan.shown, screen, {20, 40}, CONSOLE).shown;
  EXPECT_EQ(planRender(afterNotice, screen, FULL, CONSOLE).shape, CursorShape::Block);
}

// A terminal type name, whether its description declares Ss, and the shape method expected from
// the two.
struct TypeCase {
  const char* name;
  bool declaresSs;
  const char* typeName;
  CursorShapes shapes;
};

class TerminalTypeShapes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TerminalTypeShapes, AreTakenFromTheDescription) {
  EXPECT_EQ(cursorShapesOf(GetParam().declaresSs, GetParam().typeName), GetParam().shapes);
}

// The types that declare Ss get Decscusr. Without it, the name decides: "linux" itself or "linux-"
// with a suffix is the Linux console, while "linuxish" merely begins with the same letters and
// gets no shapes.
INSTANTIATE_TEST_SUITE_P(
    Types, TerminalTypeShapes,
    ::testing::Values(TypeCase{"Xterm", true, "xterm-256color", CursorShapes::Decscusr},
                      TypeCase{"Tmux", true, "tmux-256color", CursorShapes::Decscusr},
                      TypeCase{"Screen", false, "screen-256color", CursorShapes::None},
                      TypeCase{"Vt100", false, "vt100", CursorShapes::None},
                      TypeCase{"Vt220", false, "vt220", CursorShapes::None},
                      TypeCase{"LinuxConsole", false, "linux", CursorShapes::LinuxConsole},
                      TypeCase{"LinuxVariant", false, "linux-16color", CursorShapes::LinuxConsole},
                      TypeCase{"NotTheConsole", false, "linuxish", CursorShapes::None}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The reset sequence follows the terminal's method, because the two methods use different
// sequences. A terminal without shapes gets an empty string, so nothing is written to it.
TEST(RenderPlan, EachWayOfShapesHasItsOwnSequences) {
  EXPECT_EQ(linuxConsoleShapeSequence(CursorShape::Underline), "\x1b[?2c");
  EXPECT_EQ(linuxConsoleShapeSequence(CursorShape::Block), "\x1b[?4c");
  EXPECT_EQ(shapeResetSequence(CursorShapes::LinuxConsole), "\x1b[?0c");
  EXPECT_EQ(shapeResetSequence(CursorShapes::Decscusr), "\x1b[0 q");
  EXPECT_EQ(shapeResetSequence(CursorShapes::None), "");
}

}  // namespace
}  // namespace lexibox
