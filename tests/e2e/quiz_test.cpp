// SPDX-License-Identifier: MIT
// The quiz in the real program with the time of day frozen at noon, so that
// the order of the questions follows from the generator's arithmetic alone.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/menu_layout.h"
#include "support/pty/frozen_time.h"
#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int WORDS = 10;

std::string word(int number) {
  return "w" + std::to_string(number);
}
std::string definition(int number) {
  return "definition " + std::to_string(number);
}

// The draw as the program must make it, kept apart from the program's own
// code: at 12:00:00.00 the time of day is 43200.0, whose IEEE pattern
// 40E5180000000000 gives the upper state bits 0x40E5 ^ 0x1800.
class ExpectedDraws {
 public:
  // The word asked next, given the words answered right so far.
  int next(const std::vector<int>& answeredRight) {
    for (;;) {
      state_ = (0x58E5u << 8) | (state_ & 0xFF);
      state_ = static_cast<std::uint32_t>((std::uint64_t{state_} * 0xFD43FD + 0xC39EC3) & 0xFFFFFF);
      const int drawn = static_cast<int>((std::uint64_t{state_} * WORDS) >> 24) + 1;
      bool taken = false;
      for (int done : answeredRight) taken = taken || done == drawn;
      if (!taken) return drawn;
    }
  }

 private:
  std::uint32_t state_ = 0x050000;
};

class QuizTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto frozen = frozenTimeEnvironment();
    if (!frozen) GTEST_SKIP() << "libfaketime is not installed";
    SessionOptions options;
    options.environment = std::move(*frozen);
    session_.emplace(options);
    std::string bytes = "Ten words\r\n";
    for (int i = 1; i <= WORDS; ++i) {
      bytes += "\"" + word(i) + "\",\"" + definition(i) + "\"\r\n";
    }
    session_->writeFile("ten.vcb", bytes);
    openList();
  }

  void openList() { ASSERT_TRUE(openListFromMenu(*session_, "ten", "Ten words")); }

  // Waits for the question on `number` with `remaining` words to go and its
  // field still empty.
  testing::AssertionResult waitForQuestion(int number, int remaining) {
    PtySession& s = *session_;
    return s.waitUntil(
        definition(number) + " with " + std::to_string(remaining) + " remaining", [&] {
          return s.rowText(1) == "Comment: Ten words" &&
                 s.rowText(4) == "Questions remaining: " + std::to_string(remaining) &&
                 s.rowText(6) == "Definition: " + definition(number) &&
                 s.rowText(7).starts_with("Word======>") && s.rowText(8).empty() &&
                 s.rowText(9).empty();
        });
  }

  // A whole run in which the questions listed in `wrongAt` (counted from 0)
  // are answered wrong; returns the words in the order they were asked.
  std::vector<int> runQuiz(ExpectedDraws& draws, const std::vector<int>& wrongAt) {
    PtySession& s = *session_;
    s.type("q\r");
    std::vector<int> answeredRight;
    std::vector<int> asked;
    for (int question = 0; static_cast<int>(answeredRight.size()) < WORDS; ++question) {
      const int expected = draws.next(answeredRight);
      asked.push_back(expected);
      const int remaining = WORDS - static_cast<int>(answeredRight.size());
      EXPECT_TRUE(waitForQuestion(expected, remaining)) << "question " << question + 1;
      if (::testing::Test::HasFailure()) return asked;
      bool wrong = false;
      for (int at : wrongAt) wrong = wrong || at == question;
      s.type((wrong ? "nope" : word(expected)) + "\r");
      const std::string verdict =
          wrong ? "Sorry, the correct answer was: " + word(expected) : std::string("Correct!");
      EXPECT_TRUE(s.waitForRow(8, verdict));
      EXPECT_TRUE(s.waitForRow(9, "Press RETURN..."));
      // The low tone opens the sound device; ALSA's complaints must not show.
      EXPECT_EQ(s.snapshot().dump().find("ALSA"), std::string::npos) << s.describe();
      s.type("\r");
      if (!wrong) answeredRight.push_back(expected);
    }
    EXPECT_TRUE(s.waitForRow(1, "You have finished the quiz."));
    EXPECT_TRUE(s.waitForRow(2, "You had " + std::to_string(wrongAt.size()) +
                                    " incorrect answer(s) out of " + std::to_string(WORDS) +
                                    " questions."));
    s.type("\r");
    EXPECT_TRUE(s.waitForRow(test_menu::LABEL_ROW, test_menu::labelRow("ten.vcb")));
    return asked;
  }

  std::optional<PtySession> session_;
};

TEST_F(QuizTest, FirstQuestionAtNoonIsWordSix) {
  PtySession& s = *session_;
  s.type("q\r");
  ASSERT_TRUE(waitForQuestion(6, WORDS));
  EXPECT_EQ(s.rowText(2), "");
  EXPECT_EQ(s.rowText(3), "");
  EXPECT_EQ(s.rowText(5), "");
}

TEST_F(QuizTest, WholeRunsFollowTheGeneratorAcrossWrongAnswersAndRuns) {
  ExpectedDraws draws;
  const std::vector<int> first = runQuiz(draws, {1, 4});
  ASSERT_FALSE(HasFailure());
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), 6);
  // The generator is not reset: the second run goes on from where the first left it.
  runQuiz(draws, {});
  ASSERT_FALSE(HasFailure());
  PtySession& s = *session_;
  s.type("e\r");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0);
}

}  // namespace
}  // namespace lexibox::e2e
