// Line editing at the menu's prompt with the keys a real xterm sends.
#include <memory>
#include <string>
#include <vector>

#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {
namespace {

// Starts the program and waits for its first menu.
class PromptTest : public testing::Test {
 protected:
  void SetUp() override { startWith(SessionOptions{}); }

  void startWith(SessionOptions options) {
    session_ = std::make_unique<PtySession>(std::move(options));
    ASSERT_TRUE(waitForMenu(*session_));
  }

  PtySession& session() { return *session_; }

 private:
  std::unique_ptr<PtySession> session_;
};

struct EditCase {
  const char* name;
  std::vector<Input> keys;
  std::string line;  // what the prompt row shows after the prompt
  int column;        // the cursor's column on row 10
  CursorShape shape;
};

TEST_F(PromptTest, EditingKeysChangeTheLineOnTheScreen) {
  const EditCase cases[] = {
      {"Home, then overwrite", {"abc", KeyName::Home, "x"}, "xbc", 18, CursorShape::Underline},
      {"Ins shows a block", {"abc", KeyName::Home, KeyName::Insert}, "abc", 17, CursorShape::Block},
      {"Ins, then insert",
       {"abc", KeyName::Home, KeyName::Insert, "y"},
       "yabc",
       18,
       CursorShape::Block},
      {"Home ends insert mode",
       {"abc", KeyName::Home, KeyName::Insert, "y", KeyName::Home, "z"},
       "zabc",
       18,
       CursorShape::Underline},
      {"Ins twice", {"abc", KeyName::Insert, KeyName::Insert}, "abc", 20, CursorShape::Underline},
      {"Esc clears the line", {"abc", KeyName::Escape}, "", 17, CursorShape::Underline},
      {"Esc, then typing", {"abc", KeyName::Escape, "d"}, "d", 18, CursorShape::Underline},
      {"Ctrl+Left to the word start",
       {"ab cd", KeyName::CtrlLeft, "x"},
       "ab xd",
       21,
       CursorShape::Underline},
      {"Ctrl+Left twice",
       {"ab cd", KeyName::CtrlLeft, KeyName::CtrlLeft},
       "ab cd",
       17,
       CursorShape::Underline},
      {"Ctrl+Right",
       {"ab cd", KeyName::Home, KeyName::CtrlRight, "x"},
       "ab xd",
       21,
       CursorShape::Underline},
      {"Del", {"abc", KeyName::Home, KeyName::Delete}, "bc", 17, CursorShape::Underline},
      {"Backspace", {"abc", KeyName::Backspace}, "ab", 19, CursorShape::Underline},
      {"Backspace at the start",
       {"abc", KeyName::Home, KeyName::Backspace},
       "bc",
       17,
       CursorShape::Underline},
      {"Left and Right",
       {"abc", KeyName::Left, KeyName::Left, KeyName::Right, "x"},
       "abx",
       20,
       CursorShape::Underline},
      {"Right at the end adds a blank",
       {"ab", KeyName::Right, "c"},
       "ab c",
       21,
       CursorShape::Underline},
      {"End", {"abc", KeyName::Home, KeyName::End, "d"}, "abcd", 21, CursorShape::Underline},
      {"Ctrl+End cuts the rest",
       {"abcd", KeyName::Left, KeyName::Left, KeyName::CtrlEnd},
       "ab",
       19,
       CursorShape::Underline},
      {"Tab to the next multiple of 8",
       {"ab", KeyName::Tab, "c"},
       "ab      c",
       26,
       CursorShape::Underline},
      {"F keys do nothing",
       {"ab", KeyName::F1, KeyName::F12, "c"},
       "abc",
       20,
       CursorShape::Underline},
      {"Up beeps and changes nothing", {"ab", KeyName::Up, "c"}, "abc", 20, CursorShape::Underline},
  };
  for (const EditCase& check : cases) {
    SCOPED_TRACE(check.name);
    ASSERT_NO_FATAL_FAILURE(startWith(SessionOptions{}));
    session().perform(check.keys);
    ASSERT_TRUE(session().waitForRow(10, promptRow(check.line)));
    ASSERT_TRUE(session().waitForCursor(10, check.column));
    EXPECT_TRUE(session().waitUntil(
        "the cursor shape", [&] { return session().terminal().cursorShape() == check.shape; }));
    EXPECT_TRUE(session().terminal().cursorVisible());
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
    EXPECT_TRUE(session().waitForRow(10, promptRow("xb cd")));
  }
  for (const VariantCase& wordLeft : wordLefts) {
    SCOPED_TRACE(wordLeft.name);
    ASSERT_NO_FATAL_FAILURE(startWith(SessionOptions{}));
    session().type("ab cd" + wordLeft.sequence + "x");
    EXPECT_TRUE(session().waitForRow(10, promptRow("ab xd")));
  }
}

TEST_F(PromptTest, InsertModeEndsWithTheLine) {
  session().perform({KeyName::Insert, "zz"});
  ASSERT_TRUE(session().waitForRow(10, promptRow("zz")));
  EXPECT_EQ(session().terminal().cursorShape(), CursorShape::Block);
  session().press(KeyName::Enter);
  ASSERT_TRUE(waitForMenu(session()));
  EXPECT_TRUE(session().waitUntil("an underline cursor again", [&] {
    return session().terminal().cursorShape() == CursorShape::Underline;
  }));
}

TEST_F(PromptTest, ALongLineRunsOnToTheNextRow) {
  const std::string text(70, 'w');
  session().type(text);
  ASSERT_TRUE(session().waitForCursor(11, 7));
  EXPECT_EQ(session().rowText(10), promptRow(text.substr(0, 64)));
  EXPECT_EQ(session().rowText(11), text.substr(64));
  session().press(KeyName::Home);
  ASSERT_TRUE(session().waitForCursor(10, 17));
}

TEST_F(PromptTest, TheLineHoldsAtMost255Characters) {
  const std::string full(255, 'm');
  session().type(full);
  ASSERT_TRUE(session().waitForCursor(13, 32));  // 16 + 255 characters end in row 13, column 31
  const int bellsBefore = session().terminal().bellCount();
  session().type("n");
  EXPECT_TRUE(session().waitUntil("a beep for the 256th character",
                                  [&] { return session().terminal().bellCount() > bellsBefore; }));
  session().settle();
  EXPECT_EQ(session().rowText(13), std::string(31, 'm'));
  EXPECT_EQ(session().terminal().cursor(), (CursorPosition{13, 32}));
}

TEST_F(PromptTest, AccentedLettersAndFunctionKeysAtThePrompt) {
  // é typed as UTF-8 is a character of the line; F1 at a prompt is not.
  session().perform({"caf\xc3\xa9", KeyName::F1, "!"});
  ASSERT_TRUE(session().waitForRow(10, promptRow("caf\xc3\xa9!")));
  EXPECT_EQ(session().terminal().cell(10, 20), U'\u00e9');
}

TEST_F(PromptTest, AltWithAControlKeyBeepsAndLeavesTheLine) {
  PtySession& s = session();
  s.type("ab");
  ASSERT_TRUE(s.waitForRow(10, promptRow("ab")));
  // Alt+Enter, Alt+Backspace, Alt+Tab and Ctrl+Alt+A, each sent as one write.
  const std::vector<std::string> chords{"\x1b\r", "\x1b\x7f", "\x1b\t", "\x1b\x01"};
  for (std::size_t i = 0; i < chords.size(); ++i) {
    s.type(chords[i]);
    EXPECT_TRUE(s.waitUntil("a bell for chord " + std::to_string(i),
                            [&] { return s.terminal().bellCount() == static_cast<int>(i) + 1; }));
  }
  s.type("c");
  ASSERT_TRUE(s.waitForRow(10, promptRow("abc")));
  // Esc on its own still clears the line.
  s.press(KeyName::Escape);
  s.type("q");
  EXPECT_TRUE(s.waitForRow(10, promptRow("q")));
}

}  // namespace
}  // namespace lexibox::e2e
