// SPDX-License-Identifier: MIT
// While the terminal is too small and the notice hides the screen, typed keys
// are not acted on: they wait, in order, until the screen shows again. The
// signals that end the program still end it, with the terminal given back.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>

#include "support/menu_layout.h"
#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"
#include "support/pty/terminal_given_back.h"

namespace lexibox::e2e {
namespace {

const std::string NOTICE = "Please enlarge the terminal to at least 80x24";

// Shrinks the terminal to `columns` by 20 rows and waits for the notice that
// names that size: the program has then handled everything before the resize.
testing::AssertionResult shrinkTo(PtySession& session, int columns) {
  session.resize(20, columns);
  const std::string size = "(now " + std::to_string(columns) + "x20)";
  return session.waitUntil("the notice for " + size, [&] {
    return session.snapshot().dump().find(size) != std::string::npos;
  });
}

// Types `keys` and waits until the program has read them all from the terminal.
testing::AssertionResult typeAndWaitForTheRead(PtySession& session, const std::string& keys) {
  session.type(keys);
  return session.waitForInputTaken();
}

// Narrower than the notice, the notice is wrapped: the size needed and the
// size now both show.
TEST(SmallTerminalTest, OnFortyColumnsTheNoticeShowsBothSizes) {
  PtySession session;
  ASSERT_TRUE(waitForMenu(session));
  session.resize(20, 40);
  ASSERT_TRUE(session.waitForRow(11, "              (now 40x20)"));
  EXPECT_EQ(session.rowText(9), "Please enlarge the terminal to at least");
  EXPECT_EQ(session.rowText(10), "                 80x24");
}

TEST(SmallTerminalTest, KeysTypedUnderTheNoticeWaitForTheScreen) {
  PtySession session;
  ASSERT_TRUE(waitForMenu(session));
  ASSERT_TRUE(shrinkTo(session, 60));
  ASSERT_TRUE(typeAndWaitForTheRead(session, "e\r"));
  // A second resize is handled only after the keys read before it: had "e"
  // been taken, the program would have ended instead of drawing the notice.
  ASSERT_TRUE(shrinkTo(session, 61));
  EXPECT_TRUE(session.running());
  EXPECT_NE(session.snapshot().dump().find(NOTICE), std::string::npos);
  session.resize(25, 80);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 0);
}

TEST(SmallTerminalTest, WaitingKeysAreTakenInOrderOnceTheScreenShows) {
  PtySession session;
  ASSERT_TRUE(waitForMenu(session));
  session.type("c\r");
  ASSERT_TRUE(session.waitForRow(6, "Word:"));
  ASSERT_TRUE(shrinkTo(session, 60));
  ASSERT_TRUE(typeAndWaitForTheRead(session, "xyz\x7fw\rmot\r"));
  ASSERT_TRUE(shrinkTo(session, 61));
  EXPECT_EQ(session.snapshot().dump().find("xyw"), std::string::npos);
  session.resize(25, 80);
  EXPECT_TRUE(session.waitForRow(6, "Word: xyw"));
  EXPECT_TRUE(session.waitForRow(7, "Definition: mot"));
  EXPECT_TRUE(session.waitForRow(9, "Vocab word 2  --Press Return on a blank line to stop."));
}

// Under the notice the program takes no key, so a paste piles up far beyond
// the bound of keys the program holds; the rest waits in the terminal, which
// then refuses more. Once the screen shows, every key of it is taken: the
// bound drops nothing.
TEST(SmallTerminalTest, APastePastTheBoundIsTakenWholeOnceTheScreenShows) {
  PtySession session;
  ASSERT_TRUE(waitForMenu(session));
  ASSERT_TRUE(shrinkTo(session, 60));
  constexpr std::size_t PASTE = 400'000;
  const std::string piece(4096, 'a');
  std::size_t written = 0;
  ASSERT_TRUE(session.waitUntil("the terminal to refuse the paste, or all of it taken", [&] {
    const std::size_t taken = session.typeWhatFits(
        std::string_view(piece).substr(0, std::min(piece.size(), PASTE - written)));
    written += taken;
    const bool terminalFull = taken == 0 && session.unreadInput() >= 4000;
    return written == PASTE || terminalFull;
  }));
  ASSERT_GT(written, 4096u * 4) << "a paste well past the bound";
  EXPECT_TRUE(session.running());

  // The menu's line takes 255 of the keys; each one after that beeps.
  session.resize(25, 80);
  EXPECT_TRUE(session.waitUntil("every waiting key taken", [&] {
    return session.terminal().bellCount() == static_cast<int>(written) - 255;
  }));
  EXPECT_TRUE(session.waitForRow(test_menu::PROMPT_ROW, promptRow(std::string(64, 'a'))));
}

class SignalUnderTheNoticeTest : public testing::TestWithParam<int> {};

TEST_P(SignalUnderTheNoticeTest, EndsTheProgramWithTheTerminalGivenBack) {
  PtySession session;
  ASSERT_TRUE(waitForMenu(session));
  ASSERT_TRUE(shrinkTo(session, 60));
  ASSERT_TRUE(typeAndWaitForTheRead(session, "c\rabc"));
  session.sendSignal(GetParam());
  ASSERT_TRUE(session.waitForExit());
  ASSERT_TRUE(session.waitStatus());
  EXPECT_TRUE(WIFSIGNALED(*session.waitStatus()));
  EXPECT_EQ(WTERMSIG(*session.waitStatus()), GetParam());
  EXPECT_TRUE(terminalGivenBack(session));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalUnderTheNoticeTest,
                         testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& testCase) {
                           return std::string(sigabbrev_np(testCase.param));
                         });

}  // namespace
}  // namespace lexibox::e2e
