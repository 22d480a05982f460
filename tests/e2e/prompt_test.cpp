// SPDX-License-Identifier: MIT
// Line editing at the menu's prompt with the keys a real xterm sends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/line_editing_cases.h"
#include "support/menu_layout.h"
#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {
namespace {

// Starts the program and waits for its first menu.
class PromptTest : public testing::Test {
 protected:
  void SetUp() override { startWith(SessionOptions{}); }

  void startWith(const SessionOptions& options) {
    session_ = std::make_unique<PtySession>(options);
    ASSERT_TRUE(waitForMenu(*session_));
  }

  PtySession& session() { return *session_; }

 private:
  std::unique_ptr<PtySession> session_;
};

// The cases marked for the terminal, typed at the menu's prompt of one running
// program with the bytes an xterm sends: the real decoder and backend must
// agree with the scripted platform. Ctrl+U empties the line between cases and
// ends insert mode.
TEST_F(PromptTest, LineEditingCasesAgreeInTheTerminal) {
  const int PROMPT_ROW = test_menu::PROMPT_ROW;
  const int promptColumn = static_cast<int>(CHOICE_PROMPT.size()) + 1;
  for (const LineEditingCase& check : lineEditingCases()) {
    if (!check.throughTerminal) continue;
    SCOPED_TRACE(check.name);
    const int bellsBefore = session().terminal().bellCount();
    session().typeKeys(check.keys);
    EXPECT_TRUE(session().waitForRow(PROMPT_ROW, promptRow(cp437AsShown(check.line))));
    EXPECT_TRUE(session().waitForCursor(PROMPT_ROW, promptColumn + static_cast<int>(check.cursor)));
    const CursorShape shape = check.insert ? CursorShape::Block : CursorShape::Underline;
    EXPECT_TRUE(session().waitUntil("the cursor's shape",
                                    [&] { return session().terminal().cursorShape() == shape; }));
    EXPECT_TRUE(session().waitUntil("the beeps", [&] {
      return session().terminal().bellCount() - bellsBefore >= check.beeps;
    }));

    session().typeKeys("<C-u>");
    ASSERT_TRUE(session().waitForRow(PROMPT_ROW, promptRow()));
    ASSERT_TRUE(session().waitForCursor(PROMPT_ROW, promptColumn));
    // Any late bell of the case has arrived before the line was emptied.
    EXPECT_EQ(session().terminal().bellCount() - bellsBefore, check.beeps);
  }
}

struct VariantCase {
  const char* name;
  std::string sequence;
};

TEST_F(PromptTest, HomeAndCtrlLeftWorkInEveryFormTerminalsSendThem) {
  // The line "ab cd" with the cursor at its end; each key is followed by "x".
  const VariantCase homes[] = {
      {"CSI H", "\x1b[H"}, {"SS3 H", "\x1bOH"}, {"CSI 1 ~", "\x1b[1~"}, {"CSI 7 ~", "\x1b[7~"}};
  const VariantCase wordLefts[] = {{"CSI 1;5 D", "\x1b[1;5D"}, {"Ctrl+B", "\x02"}};
  for (const VariantCase& home : homes) {
    SCOPED_TRACE(home.name);
    ASSERT_NO_FATAL_FAILURE(startWith(SessionOptions{}));
    session().type("ab cd" + home.sequence + "x");
    EXPECT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow("xb cd")));
  }
  for (const VariantCase& wordLeft : wordLefts) {
    SCOPED_TRACE(wordLeft.name);
    ASSERT_NO_FATAL_FAILURE(startWith(SessionOptions{}));
    session().type("ab cd" + wordLeft.sequence + "x");
    EXPECT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow("ab xd")));
  }
}

TEST_F(PromptTest, InsertModeEndsWithTheLine) {
  session().typeKeys("<Ins>zz");
  ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow("zz")));
  EXPECT_EQ(session().terminal().cursorShape(), CursorShape::Block);
  session().typeKeys("<Enter>");
  ASSERT_TRUE(waitForMenu(session()));
  EXPECT_TRUE(session().waitUntil("an underline cursor again", [&] {
    return session().terminal().cursorShape() == CursorShape::Underline;
  }));
}

TEST_F(PromptTest, ALongLineRunsOnToTheNextRow) {
  const std::string text(70, 'w');
  session().type(text);
  ASSERT_TRUE(session().waitForCursor(test_menu::PROMPT_ROW + 1, 7));
  EXPECT_EQ(session().rowText(test_menu::PROMPT_ROW), promptRow(text.substr(0, 64)));
  EXPECT_EQ(session().rowText(test_menu::PROMPT_ROW + 1), text.substr(64));
  session().typeKeys("<Home>");
  ASSERT_TRUE(session().waitForCursor(test_menu::PROMPT_ROW, 17));
}

TEST_F(PromptTest, TheLineHoldsAtMost255Characters) {
  const std::string full(255, 'm');
  session().type(full);
  ASSERT_TRUE(session().waitForCursor(test_menu::PROMPT_ROW + 3,
                                      32));  // 16 + 255 characters end 3 rows below, column 31
  const int bellsBefore = session().terminal().bellCount();
  session().type("n");
  EXPECT_TRUE(session().waitUntil("a beep for the 256th character",
                                  [&] { return session().terminal().bellCount() > bellsBefore; }));
  // Backspace, typed after the refused key, takes the last 'm' only if the
  // 'n' was not added: waiting for its effect needs no pause.
  session().typeKeys("<BS>");
  EXPECT_TRUE(session().waitForRow(test_menu::PROMPT_ROW + 3, std::string(30, 'm')));
  EXPECT_TRUE(session().waitForCursor(test_menu::PROMPT_ROW + 3, 31));
}

TEST_F(PromptTest, AccentedLettersAndFunctionKeysAtThePrompt) {
  // é typed as UTF-8 is a character of the line; F1 at a prompt is not.
  session().typeKeys("caf\xc3\xa9<F1>!");
  ASSERT_TRUE(session().waitForRow(test_menu::PROMPT_ROW, promptRow("caf\xc3\xa9!")));
  EXPECT_EQ(session().terminal().cell(test_menu::PROMPT_ROW, 20), U'\u00e9');
}

TEST_F(PromptTest, AltWithAControlKeyBeepsAndLeavesTheLine) {
  PtySession& s = session();
  s.type("ab");
  ASSERT_TRUE(s.waitForRow(test_menu::PROMPT_ROW, promptRow("ab")));
  // Alt+Enter, Alt+Backspace, Alt+Tab and Ctrl+Alt+A, each sent as one write.
  const std::vector<std::string> chords{"\x1b\r", "\x1b\x7f", "\x1b\t", "\x1b\x01"};
  for (std::size_t i = 0; i < chords.size(); ++i) {
    s.type(chords[i]);
    EXPECT_TRUE(s.waitUntil("a bell for chord " + std::to_string(i),
                            [&] { return s.terminal().bellCount() == static_cast<int>(i) + 1; }));
  }
  s.type("c");
  ASSERT_TRUE(s.waitForRow(test_menu::PROMPT_ROW, promptRow("abc")));
  // Esc on its own still clears the line.
  s.press(KeyName::Escape);
  s.type("q");
  EXPECT_TRUE(s.waitForRow(test_menu::PROMPT_ROW, promptRow("q")));
}

}  // namespace
}  // namespace lexibox::e2e
