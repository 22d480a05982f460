// SPDX-License-Identifier: MIT
#include "app/main_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "console/program_end.h"
#include "support/console_fixture.h"
#include "support/menu_layout.h"
#include "support/scratch_directory.h"

namespace lexibox {
namespace {

using ::testing::ElementsAre;

// The menu as drawn with no list named (the next test checks its choices'
// labels as text).
const std::vector<std::string> MENU_ROWS = test_menu::menuRows();
const int LAST_MENU_ROW = test_menu::PROMPT_ROW;

class MainMenuTest : public test_support::ConsoleFixture {
 protected:
  MainMenuTest() { platform.recordFrames(true); }

  std::vector<std::string> rows(int first, int last) const {
    std::vector<std::string> result;
    for (int r = first; r <= last; ++r) result.push_back(row(r));
    return result;
  }

  // Runs the menu until the script runs dry at a prompt; the screen then shows
  // what the user would see while the program waits.
  void runUntilScriptEnds() { EXPECT_THROW(mainMenu(console, platform), ScriptExhausted); }

  // How many presented frames show `text` on some row.
  int framesShowing(const std::string& text) const {
    int count = 0;
    for (const Screen& frame : platform.frames()) {
      for (int r = 1; r <= Screen::ROWS; ++r) {
        if (frame.rowText(r) == text) {
          ++count;
          break;
        }
      }
    }
    return count;
  }

  // Types an open of a list that has no file: the dialogue's answers, the
  // first of them `delay` after the keys scripted before.
  void typeOpenOfMissingList(std::chrono::nanoseconds delay = {}) {
    platform.typeAfter(delay, Key::character('o'));
    platform.type("\r\r\rmissing\r");
  }

  test_support::ScratchDirectory directory;
};

TEST(MenuChoicesTest, EachChoiceIsOneRowInItsPlace) {
  EXPECT_THAT(menuChoiceLabels(), ElementsAre("(O)pen a quiz", "(C)reate a new quiz",
                                              "(Q)uiz yourself on the list", "(E)xit the program"));
  EXPECT_EQ(MENU_TITLE, "LEXIBOX v1.1");
}

TEST_F(MainMenuTest, ShowsTheMenuAndWaitsAfterTheChoicePrompt) {
  runUntilScriptEnds();
  EXPECT_EQ(rows(1, LAST_MENU_ROW), MENU_ROWS);
  EXPECT_EQ(cursor(), std::make_pair(test_menu::PROMPT_ROW, 17));
  EXPECT_EQ(console.screen().cursorLook(), CursorLook::Underline);
}

TEST_F(MainMenuTest, AnswersThatChooseNothingRedrawTheMenu) {
  for (const char* answer : {"open", "0", "", "quit", "ee", "x"}) {
    SCOPED_TRACE(answer);
    ScriptedPlatform script;
    Console menuConsole(script.platform());
    script.type(std::string(answer) + "\r");
    EXPECT_THROW(mainMenu(menuConsole, script), ScriptExhausted);
    for (int r = 1; r <= LAST_MENU_ROW; ++r)
      EXPECT_EQ(menuConsole.screen().rowText(r), MENU_ROWS.at(static_cast<std::size_t>(r - 1)));
    EXPECT_EQ(menuConsole.screen().rowText(LAST_MENU_ROW + 1), "");
  }
}

TEST_F(MainMenuTest, ExitChoiceClearsTheScreenAndReturnsStatusZero) {
  for (const char* answer : {"e", "E", "  e  ", "\"E\""}) {
    SCOPED_TRACE(answer);
    ScriptedPlatform script;
    Console menuConsole(script.platform());
    script.type(std::string(answer) + "\r");
    EXPECT_EQ(mainMenu(menuConsole, script), 0);
    for (int r = 1; r <= Screen::ROWS; ++r) EXPECT_EQ(menuConsole.screen().rowText(r), "");
    EXPECT_EQ(menuConsole.cursorRow(), 1);
    EXPECT_EQ(menuConsole.cursorColumn(), 1);
    ASSERT_TRUE(script.lastFrame().has_value()) << "no screen was shown";
    EXPECT_EQ(script.lastFrame()->rowText(1), "") << "the cleared screen was shown";
  }
}

TEST_F(MainMenuTest, AFileErrorIsReportedPausedOnAndTheMenuComesBack) {
  typeOpenOfMissingList();
  // Typed only once the first report has had its two seconds.
  typeOpenOfMissingList(std::chrono::seconds(3));
  runUntilScriptEnds();
  EXPECT_EQ(framesShowing("Error accessing file"), 2);
  EXPECT_EQ(rows(1, LAST_MENU_ROW), MENU_ROWS);
  // The second report's pause ran its full 36 ticks with no key typed.
  EXPECT_GE(platform.now(), std::chrono::seconds(3) + ticksToDuration(36));
}

TEST_F(MainMenuTest, AKeyTypedDuringTheReportEndsThePauseAndReachesTheNextPrompt) {
  typeOpenOfMissingList();
  platform.typeAfter(std::chrono::milliseconds(300), Key::character('e'));
  platform.type("\r");
  EXPECT_EQ(mainMenu(console, platform), 0);
  EXPECT_EQ(framesShowing("Error accessing file"), 1);
  EXPECT_LT(platform.now(), ticksToDuration(36));
}

TEST_F(MainMenuTest, AFailureBeforeAnyListFileEndsTheProgramWithAReport) {
  platform.type("ab");
  platform.typeFailure("the keyboard caught fire");
  platform.type("zz");  // typed ahead of the report: thrown away
  platform.typeAfter(std::chrono::milliseconds(500), Key::character('x'));
  try {
    mainMenu(console, platform);
    ADD_FAILURE() << "the program went on after the failure";
  } catch (const ProgramEnd& end) {
    EXPECT_NE(end.status, 0) << "a failed program must not report success";
  }
  EXPECT_EQ(
      rows(LAST_MENU_ROW, LAST_MENU_ROW + 4),
      (std::vector<std::string>{"Your choice ==> ab", "Program failure: the keyboard caught fire",
                                "", "Hit any key to return to system", ""}));
  EXPECT_EQ(platform.pendingKeys(), 0u);
  EXPECT_GE(platform.discardCount(), 1);
}

TEST_F(MainMenuTest, AFailureAfterAListFileWasTouchedTakesTheFileErrorPath) {
  typeOpenOfMissingList();  // arms the error path
  platform.typeFailure("the keyboard caught fire");
  platform.type("e\r");
  EXPECT_EQ(mainMenu(console, platform), 0);
  EXPECT_EQ(framesShowing("Error accessing file"), 2);
  EXPECT_EQ(framesShowing("Program failure: the keyboard caught fire"), 0);
}

}  // namespace
}  // namespace lexibox
