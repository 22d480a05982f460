// SPDX-License-Identifier: MIT
// --save-missed: the words a quiz has answered wrong are kept as a list of
// their own, which the next run loads and drills.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/pty/file_bytes.h"
#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"
#include "support/scratch_directory.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> WORD_OF{
    {"cat", "chat"}, {"dog", "chien"}, {"bird", "oiseau"}, {"horse", "cheval"}};
const std::string ANIMALS =
    "Animals\r\n\"chat\",\"cat\"\r\n\"chien\",\"dog\"\r\n\"oiseau\",\"bird\"\r\n"
    "\"cheval\",\"horse\"\r\n";

// Runs the quiz from the menu to its summary, reading each definition from
// the screen: the first `misses` different ones asked are answered wrong
// once, every other answer is right. The definitions asked, and those missed.
struct QuizTaken {
  std::set<std::string> asked;
  std::set<std::string> missed;
};

QuizTaken takeQuiz(PtySession& session, std::size_t misses) {
  QuizTaken taken;
  session.type("q\r");
  for (;;) {
    const bool next = session.waitUntil("a question or the summary", [&] {
      return (session.rowText(6).starts_with("Definition: ") && session.rowText(8).empty()) ||
             session.rowText(1) == "You have finished the quiz.";
    });
    EXPECT_TRUE(next) << session.describe();
    if (!next || session.rowText(1) == "You have finished the quiz.") return taken;
    const std::string definition = session.rowText(6).substr(12);
    taken.asked.insert(definition);
    const bool miss = taken.missed.size() < misses && !taken.missed.contains(definition);
    if (miss) taken.missed.insert(definition);
    session.type((miss ? std::string("x") : WORD_OF.at(definition)) + "\r");
    EXPECT_TRUE(session.waitForRow(9, "Press RETURN...")) << session.describe();
    session.type("\r");
    EXPECT_TRUE(session.waitUntil("the verdict gone",
                                  [&] { return session.rowText(9) != "Press RETURN..."; }));
  }
}

void leave(PtySession& session, std::string_view inMemory) {
  session.type("\r");
  ASSERT_TRUE(waitForMenu(session, inMemory));
  session.type("e\r");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 0);
}

TEST(MissedWordsTest, TheWordsMissedAreTheNextRunsList) {
  const test_support::ScratchDirectory scratch(test_support::ScratchDirectory::Entered::No);
  const fs::path here = scratch.path();
  writeBytes(here / "animals.vcb", ANIMALS);
  QuizTaken first;
  {
    PtySession session(startedIn(here, {"--save-missed", "oubli", "animals"}));
    ASSERT_TRUE(waitForMenu(session, "animals.vcb"));
    first = takeQuiz(session, 2);
    EXPECT_EQ(session.rowText(2), "You had 2 incorrect answer(s) out of 4 questions.");
    leave(session, "animals.vcb");
  }
  ASSERT_EQ(first.missed.size(), 2u);
  std::string expected = "Animals (missed)\r\n";
  for (const char* definition : {"cat", "dog", "bird", "horse"}) {
    if (first.missed.contains(definition))
      expected += "\"" + WORD_OF.at(definition) + "\",\"" + definition + "\"\r\n";
  }
  EXPECT_EQ(readBytes(here / "oubli.vcb"), expected);

  PtySession again(startedIn(here, {"oubli"}));
  ASSERT_TRUE(waitForMenu(again, "oubli.vcb"));
  const QuizTaken second = takeQuiz(again, 0);
  EXPECT_EQ(second.asked, first.missed);
  EXPECT_EQ(again.rowText(2), "You had 0 incorrect answer(s) out of 2 questions.");
  leave(again, "oubli.vcb");
}

}  // namespace
}  // namespace lexibox::e2e
