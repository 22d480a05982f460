// SPDX-License-Identifier: MIT
// Words longer than a row, answered in the real program: the answer field
// runs on onto the next rows from column 13, Backspace goes back across the
// row boundary, and the quiz goes on below the answer's last row.
#include <string>

#include "support/letters.h"
#include "support/pty/key_sequences.h"
#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {
namespace {

using test_support::letters;

constexpr int ANSWER_ROW = 7;
constexpr std::size_t ROW_ROOM = 66;  // columns 13 to 78
const std::string INDENT(12, ' ');

// Asks the one word of a list whose word is `word`.
testing::AssertionResult startQuizOn(PtySession& session, const std::string& word) {
  session.writeFile("long.vcb", "Long words\r\n\"" + word + "\",\"the long one\"\r\n");
  if (auto opened = openListFromMenu(session, "long", "Long words"); !opened) return opened;
  session.type("q\r");
  return session.waitForRow(6, "Definition: the long one");
}

class LongAnswerTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongAnswerTest, WordLongerThanTheRowIsAnsweredRight) {
  const std::string word = letters(GetParam());
  PtySession session;
  ASSERT_TRUE(startQuizOn(session, word));
  session.type(word + "\r");
  const int rows = static_cast<int>((word.size() + ROW_ROOM - 1) / ROW_ROOM);
  const int verdictRow = ANSWER_ROW + rows;
  ASSERT_TRUE(session.waitForRow(verdictRow, "Correct!"));
  EXPECT_EQ(session.rowText(ANSWER_ROW), "Word======> " + word.substr(0, ROW_ROOM));
  for (int r = 1; r < rows; ++r) {
    EXPECT_EQ(session.rowText(ANSWER_ROW + r),
              INDENT + word.substr(static_cast<std::size_t>(r) * ROW_ROOM, ROW_ROOM));
  }
  EXPECT_TRUE(session.waitForRow(verdictRow + 1, "Press RETURN..."));
  session.type("\r");
  EXPECT_TRUE(session.waitForRow(2, "You had 0 incorrect answer(s) out of 1 questions."));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongAnswerTest, ::testing::Values(67, 200));

TEST(LongAnswerBackspaceTest, BackspaceGoesBackAcrossTheRowBoundary) {
  const std::string word = letters(67);
  PtySession session;
  ASSERT_TRUE(startQuizOn(session, word));
  session.type(word.substr(0, 66) + "XY");
  ASSERT_TRUE(session.waitForRow(ANSWER_ROW + 1, INDENT + "XY"));
  session.press(KeyName::Backspace);
  session.press(KeyName::Backspace);
  session.press(KeyName::Backspace);
  ASSERT_TRUE(session.waitForRow(ANSWER_ROW, "Word======> " + word.substr(0, 65)));
  EXPECT_TRUE(session.waitForRow(ANSWER_ROW + 1, ""));
  session.type(word.substr(65) + "\r");
  EXPECT_TRUE(session.waitForRow(ANSWER_ROW + 2, "Correct!"));
  EXPECT_EQ(session.rowText(ANSWER_ROW + 1), INDENT + word.substr(66));
}

}  // namespace
}  // namespace lexibox::e2e
