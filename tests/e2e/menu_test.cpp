// SPDX-License-Identifier: MIT
// The main menu of the real program in a real pseudo-terminal.
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "support/menu_layout.h"
#include "support/pty/menu_screen.h"
#include "support/pty/plain_run.h"
#include "support/pty/pty_session.h"
#include "support/pty/terminal_given_back.h"

namespace lexibox::e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const std::string QUIZ_REFUSAL = "You need to create or open a file first.";

// Starts the program and waits for its first menu.
class MenuTest : public testing::Test {
 protected:
  void start(const SessionOptions& options = {}) {
    session_ = std::make_unique<PtySession>(options);
    ASSERT_TRUE(waitForMenu(*session_));
  }

  // The program has ended with status 0 and given the terminal back as it found it.
  void expectCleanEnd() {
    ASSERT_TRUE(session_->waitForExit());
    EXPECT_EQ(session_->exitCode(), 0);
    EXPECT_TRUE(terminalGivenBack(*session_));
  }

  PtySession& session() { return *session_; }

 private:
  std::unique_ptr<PtySession> session_;
};

TEST_F(MenuTest, StartsWithTheMenuAndAnUnderlineCursorAfterThePrompt) {
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(session().terminal().cursor(), (CursorPosition{test_menu::PROMPT_ROW, 17}));
  EXPECT_TRUE(session().terminal().cursorVisible());
  // The shape is set after the screen is drawn: wait for it, do not sample it.
  EXPECT_TRUE(session().waitUntil("an underline cursor", [&] {
    return session().terminal().cursorShape() == CursorShape::Underline;
  }));
}

TEST_F(MenuTest, ALineWithACommaIsRejectedBelowWithoutRedrawingTheMenu) {
  ASSERT_NO_FATAL_FAILURE(start());
  session().type("o,c\r");
  ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW + 2, "Redo from start"));
  ASSERT_TRUE(session().waitForCursor(test_menu::PROMPT_ROW + 3, 17));
  std::vector<std::string> rows = menuRows();
  rows.back() = promptRow("o,c");
  EXPECT_TRUE(rowsAre(session(), 1, rows)) << session().describe();
  EXPECT_EQ(session().rowText(test_menu::PROMPT_ROW + 1), "");
  EXPECT_EQ(session().rowText(test_menu::PROMPT_ROW + 3), promptRow());
  EXPECT_TRUE(session().terminal().cursorVisible());
}

// A screen that reaches the terminal in pieces can be seen half drawn, and
// each piece is a system call of its own.
TEST_F(MenuTest, EachScreenReachesTheTerminalInOneWrite) {
  ASSERT_NO_FATAL_FAILURE(start());
  session().type("q\r");
  ASSERT_TRUE(session().waitForRow(1, QUIZ_REFUSAL));
  session().settle();
  std::size_t before = session().writeCalls();
  ASSERT_TRUE(waitForMenu(session(), NO_QUIZ, seconds{15}));
  session().settle();
  // The cursor, hidden on the refusal, is shown again by bytes of the
  // program's own, which go out apart from ncurses' frame.
  EXPECT_LE(session().writeCalls() - before, 2U) << "every row of the menu, drawn again";

  session().type("o");
  ASSERT_TRUE(session().waitForRowContaining(test_menu::PROMPT_ROW, "o"));
  session().settle();
  before = session().writeCalls();
  session().type("\r");
  ASSERT_TRUE(session().waitForRow(1, "Press Return to see a directory of quizzes:"));
  session().settle();
  EXPECT_EQ(session().writeCalls() - before, 1U)
      << "the menu cleared, the open dialogue's first row";
}

TEST_F(MenuTest, QuizChoiceIgnoresBlanksAndQuotesAndRefusesWithoutAList) {
  for (const char* answer : {"q", "Q", "\"q\"", "  q  ", " \"Q\"  "}) {
    SCOPED_TRACE(answer);
    ASSERT_NO_FATAL_FAILURE(start());
    session().type(std::string(answer) + "\r");
    ASSERT_TRUE(session().waitForRow(1, QUIZ_REFUSAL));
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(session().rowText(row), "") << "row " << row;
    EXPECT_FALSE(session().terminal().cursorVisible());
    ASSERT_TRUE(waitForMenu(session(), NO_QUIZ, seconds{15}));
  }
}

TEST_F(MenuTest, AKeyTypedDuringTheRefusalReachesTheNextPrompt) {
  ASSERT_NO_FATAL_FAILURE(start());
  session().type("q\r");
  ASSERT_TRUE(session().waitForRow(1, QUIZ_REFUSAL));
  session().type("x");
  ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow("x")));
  EXPECT_TRUE(rowsAre(session(), 1, {menuRows().front()}));
}

TEST_F(MenuTest, AnswersThatAreNoChoiceRedrawTheMenu) {
  // The typed "x" shows that the next prompt is the menu's, and the rows
  // below it show that nothing ran in between.
  for (const char* answer : {"quit", "0", "open", "oo", "", "   ", "\"o,c\"", "\"\""}) {
    SCOPED_TRACE(testing::PrintToString(std::string(answer)));
    ASSERT_NO_FATAL_FAILURE(start());
    session().type(std::string(answer) + "\r");
    session().type("x");
    std::vector<std::string> rows = menuRows();
    rows.back() = promptRow("x");
    rows.insert(rows.end(), {"", "", ""});
    ASSERT_TRUE(session().waitUntil("the menu again, with x typed",
                                    [&] { return rowsAre(session(), 1, rows); }));
  }
}

TEST_F(MenuTest, ExitClearsTheScreenAndGivesTheTerminalBack) {
  for (const char* answer : {"e", "E", " e ", "\"e\""}) {
    SCOPED_TRACE(answer);
    ASSERT_NO_FATAL_FAILURE(start());
    session().type(std::string(answer) + "\r");
    expectCleanEnd();
    // On an xterm the program draws on the alternate screen, which the
    // terminal drops at the end: what counts is that screen as it was left.
    const auto& last = session().terminal().altScreenAtLeave();
    ASSERT_TRUE(last.has_value()) << session().describe();
    EXPECT_TRUE(last->blank()) << last->dump();
  }
}

TEST_F(MenuTest, EndOfOptionsAloneStartsTheProgram) {
  // "--" only ends the options: the program runs as without arguments.
  SessionOptions options;
  options.command = {programUnderTest(), "--"};
  ASSERT_NO_FATAL_FAILURE(start(options));
  session().type("e\r");
  expectCleanEnd();
}

struct BreakCase {
  const char* name;
  std::vector<Input> typed;
  std::string shown;  // the text the prompt shows when Ctrl+C comes
};

TEST_F(MenuTest, CtrlCEndsTheProgramAfterOneMoreKey) {
  const BreakCase cases[] = {
      {"nothing typed", {}, ""},
      {"cursor at the end", {"abc"}, "abc"},
      {"cursor inside the text", {"abc", KeyName::Home, KeyName::Right}, "abc"},
  };
  for (const BreakCase& check : cases) {
    SCOPED_TRACE(check.name);
    ASSERT_NO_FATAL_FAILURE(start());
    session().perform(check.typed);
    session().press(KeyName::CtrlC);
    ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow(check.shown + "*Break*")));
    ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW + 1, "Hit any key to return to system"));
    EXPECT_TRUE(session().running());
    // Answer as a user does, once the message has been seen: keys typed ahead
    // of it are thrown away.
    session().settle();
    session().type("k");
    expectCleanEnd();
  }
}

struct ScrollCase {
  int rows;
  int promptRow;  // where the prompt stands after five rejected lines
};

TEST_F(MenuTest, RejectedLinesScrollTheScreenOnTwentyFourAndTwentyFiveRows) {
  // Five rejections move the prompt 3 rows each, from row 10 to past row 24.
  for (const ScrollCase& check : {ScrollCase{25, 24}, ScrollCase{24, 24}}) {
    SCOPED_TRACE(check.rows);
    SessionOptions options;
    options.rows = check.rows;
    ASSERT_NO_FATAL_FAILURE(start(options));
    EXPECT_EQ(session().snapshot().rows.size(), static_cast<std::size_t>(check.rows));
    for (int rejection = 0; rejection < 5; ++rejection) session().type("a,b\r");
    ASSERT_TRUE(session().waitForRow(check.promptRow - 1, "Redo from start"));
    ASSERT_TRUE(session().waitForCursor(check.promptRow, 17));
    EXPECT_EQ(session().rowText(check.promptRow), promptRow());
    EXPECT_EQ(session().rowText(check.promptRow - 2), "");
    EXPECT_EQ(session().rowText(check.promptRow - 3), promptRow("a,b"));
    // The menu's top rows have scrolled off, as many as the prompt went past row 24.
    const int scrolled = test_menu::PROMPT_ROW + 15 - 24;
    ASSERT_GE(scrolled, 1);
    EXPECT_EQ(session().rowText(1),
              withoutTrailingBlanks(menuRows()[static_cast<std::size_t>(scrolled)]));
    EXPECT_EQ(session().rowText(2),
              withoutTrailingBlanks(menuRows()[static_cast<std::size_t>(scrolled) + 1]));
    for (int row = check.promptRow + 1; row <= check.rows; ++row) {
      EXPECT_EQ(session().rowText(row), "") << "row " << row;
    }
  }
}

TEST_F(MenuTest, ATooSmallTerminalShowsANoticeUntilItIsEnlarged) {
  ASSERT_NO_FATAL_FAILURE(start());
  session().type("ab");
  ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow("ab")));
  session().resize(20, 60);
  ASSERT_TRUE(session().waitUntil("a notice instead of the menu", [&] {
    const ScreenSnapshot screen = session().snapshot();
    return !screen.blank() && screen.row(test_menu::TITLE_ROW) != MENU_TITLE &&
           screen.row(test_menu::PROMPT_ROW) != promptRow("ab");
  }));
  EXPECT_TRUE(session().running());
  session().resize(25, 80);
  std::vector<std::string> rows = menuRows();
  rows.back() = promptRow("ab");
  ASSERT_TRUE(session().waitUntil("the menu back with \"ab\" typed",
                                  [&] { return rowsAre(session(), 1, rows); }));
  ASSERT_TRUE(session().waitForCursor(test_menu::PROMPT_ROW, 19));
  session().type("c");
  ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow("abc")));
}

TEST_F(MenuTest, OtherTerminalTypesShowTheMenuAndTakeEditingKeys) {
  for (const char* term : {"screen-256color", "tmux-256color", "linux", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    SessionOptions options;
    options.term = term;
    ASSERT_NO_FATAL_FAILURE(start(options));
    session().perform({"ab cd", KeyName::CtrlLeft, "x", KeyName::Home, "y"});
    ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow("yb xd")));
    ASSERT_TRUE(session().waitForCursor(test_menu::PROMPT_ROW, 18));
    session().type("\re\r");
    expectCleanEnd();
  }
}

TEST_F(MenuTest, APlainCLocaleStillTakesAccentedLetters) {
  SessionOptions options;
  options.lang = "C";
  ASSERT_NO_FATAL_FAILURE(start(options));
  session().type("\xc3\xa9");
  session().type("xy");
  ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow("\xc3\xa9xy")));
  session().type("\re\r");
  expectCleanEnd();
}

TEST_F(MenuTest, RefusesToRunWithoutATerminalOnStandardInput) {
  const PlainRunResult plain =
      runWithoutTerminal({programUnderTest()}, std::filesystem::temp_directory_path());
  ASSERT_TRUE(plain.waitStatus.has_value()) << "the program did not end";
  EXPECT_NE(plain.exitCode(), 0);
  EXPECT_FALSE(plain.standardError.empty());

  // Output still on a terminal: the terminal is left as it was.
  SessionOptions options;
  options.command = {"/bin/sh", "-c", "exec \"$0\" < /dev/null", programUnderTest()};
  PtySession redirected(options);
  ASSERT_TRUE(redirected.waitForExit());
  EXPECT_NE(redirected.exitCode(), 0);
  EXPECT_FALSE(redirected.snapshot().blank()) << "no message on the terminal";
  EXPECT_TRUE(terminalGivenBack(redirected));
}

// Every signal whose default action ends the program, not only the usual
// four: a timer's, a user's, a broken pipe's, a real-time one.
TEST_F(MenuTest, ASignalFromOutsideGivesTheTerminalBack) {
  for (int signal :
       {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU, SIGRTMIN + 1}) {
    SCOPED_TRACE(strsignal(signal));
    ASSERT_NO_FATAL_FAILURE(start());
    session().type("ab");
    ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow("ab")));
    session().sendSignal(signal);
    ASSERT_TRUE(session().waitForExit());
    const int status = session().waitStatus().value_or(0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
    EXPECT_TRUE(terminalGivenBack(session()));
  }
}

// Under nohup a hang-up sends no signal that ends the program: its next read
// finds the terminal gone, and it ends as a failure instead of spinning.
TEST(TerminalLostTest, HangUpWhileHangUpsAreIgnoredEndsWithStatus1) {
  SessionOptions options;
  options.command = {"/bin/sh", "-c", "trap '' HUP; exec \"$0\"", programUnderTest()};
  PtySession session(options);
  ASSERT_TRUE(waitForMenu(session));
  session.hangUp();
  // Generous: the deadline only tells a hang from an end.
  ASSERT_TRUE(session.waitForExit(std::chrono::seconds{60}));
  EXPECT_EQ(session.exitCode(), 1);
}

TEST_F(MenuTest, WaitingAtTheMenuUsesNoProcessorAndSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(start());
  session().settle();
  const long ticksBefore = session().cpuTicks();
  const std::size_t bytesBefore = session().bytesReceived();
  session().readFor(seconds{1});
  EXPECT_LT(session().cpuTicks() - ticksBefore, 5);
  EXPECT_LT(session().bytesReceived() - bytesBefore, 64u);
  EXPECT_TRUE(waitForMenu(session(), NO_QUIZ, milliseconds{0}));
}

}  // namespace
}  // namespace lexibox::e2e
