// SPDX-License-Identifier: MIT
// The reverse quiz in the real program (lexibox -r): each question shows a
// word and asks its definition, a wrong answer brings the word back, and the
// summary counts as the normal quiz does.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {
namespace {

// Runs one whole reverse quiz over three words and checks each screen on the way. The order of the
// questions is not fixed in advance: the test reads the word off the screen and looks its
// definition up here, so it passes whatever order is drawn.
const std::string WORD_LABEL = "Word:       ";
const std::map<std::string, std::string> DEFINITIONS{
    {"manger", "to eat"}, {"boire", "to drink"}, {"dormir", "to sleep"}};

TEST(ReverseQuizTest, ThreeWordsAnsweredByTheirDefinitionsOneWrongAndAskedAgain) {
  SessionOptions options;
  options.command = {programUnderTest(), "--reverse"};
  PtySession session(options);
  std::string list = "Verbs\r\n";
  for (const auto& [word, definition] : DEFINITIONS) {
    list += "\"" + word + "\",\"" + definition + "\"\r\n";
  }
  session.writeFile("verbs.vcb", list);
  ASSERT_TRUE(openListFromMenu(session, "verbs", "Verbs"));
  session.type("q\r");

  std::vector<std::string> asked;
  std::map<std::string, int> rightAnswers;
  // The bound of 20 ends the loop if right answers stop adding up; the size check after it then
  // fails.
  for (int question = 0; rightAnswers.size() < DEFINITIONS.size() && question < 20; ++question) {
    // Counts words, not questions: with the first answer wrong it runs 3, 3, 2, 1.
    const int remaining = static_cast<int>(DEFINITIONS.size() - rightAnswers.size());
    ASSERT_TRUE(session.waitUntil("question " + std::to_string(question + 1), [&] {
      // After the wrong answer the count stays 3, so only the emptied answer and verdict rows tell
      // the next question from the old one.
      return session.rowText(4) == "Questions remaining: " + std::to_string(remaining) &&
             session.rowText(6).starts_with(WORD_LABEL) && session.rowText(7) == "Definition>" &&
             session.rowText(8).empty();
    }));
    const std::string word = session.rowText(6).substr(WORD_LABEL.size());
    // Must stop the test here, since at() below throws for an unknown word.
    ASSERT_EQ(DEFINITIONS.count(word), 1u) << session.describe();
    EXPECT_EQ(rightAnswers.count(word), 0u) << word << " was asked after a right answer";
    asked.push_back(word);
    const bool wrong = question == 0;
    const std::string& definition = DEFINITIONS.at(word);
    session.type((wrong ? "the word " + word : definition) + "\r");
    EXPECT_TRUE(session.waitForRow(
        8, wrong ? "Sorry, the correct answer was: " + definition : std::string("Correct!")));
    EXPECT_TRUE(session.waitForRow(9, "Press RETURN..."));
    session.type("\r");
    if (!wrong) ++rightAnswers[word];
  }
  ASSERT_EQ(rightAnswers.size(), DEFINITIONS.size());
  // Three right answers and the one wrong.
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), asked.front()), 2) << "the word answered wrong";
  EXPECT_TRUE(session.waitForRow(1, "You have finished the quiz."));
  // The total is the 3 words, not the 4 questions asked.
  EXPECT_TRUE(session.waitForRow(2, "You had 1 incorrect answer(s) out of 3 questions."));
  session.type("\r");
  EXPECT_TRUE(waitForMenu(session, "verbs.vcb"));
}

}  // namespace
}  // namespace lexibox::e2e
