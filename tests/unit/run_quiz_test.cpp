// SPDX-License-Identifier: MIT
#include "actions/run_quiz.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/program_end.h"
#include "lists/vocab_list.h"
#include "quiz/random_generator.h"
#include "support/console_fixture.h"
#include "support/letters.h"
#include "support/scratch_directory.h"

namespace lexibox {
namespace {

using std::chrono::duration;
using std::chrono::nanoseconds;

// What one answered question showed while "Press RETURN..." waited.
struct Answered {
  // These rows hold when the comment fits on row 1 and the definition, answer and verdict take one
  // row each; longer text pushes what follows further down.
  std::string remaining;   // row 4
  std::string definition;  // row 6
  std::string answerRow;   // row 7
  std::string verdict;     // row 8
  std::string prompt;      // row 9
};

// A test fills the list, queues the whole key script on the platform and then calls runQuiz, which
// works through it in one go. The quiz clears its question screens as it proceeds, so the tests
// look back at them through the recorded frames, while the summary is read from the screen left at
// the end.
class RunQuizTest : public test_support::ConsoleFixture {
 protected:
  // Switched on for every test here, as answered() and anyFrameShows() have nothing to search
  // without frames.
  RunQuizTest() { platform.recordFrames(true); }

  void useList(const std::string& comment,
               const std::vector<std::pair<std::string, std::string>>& pairs) {
    list.comment = comment;
    list.wordCount = static_cast<int>(pairs.size());
    int position = 0;
    for (const auto& [word, definition] : pairs) {
      // Positions in the list count from 1, so the step comes before the first use.
      ++position;
      list.word(position) = word;
      list.definition(position) = definition;
    }
  }
  // Types an answer with Enter, then Enter at "Press RETURN...".
  void answerAndGoOn(const std::string& typed) {
    // Two Enters per question: the first ends the answer, this one leaves the verdict. The summary
    // waits for one more, which is why the scripts end with a lone "\r".
    answer(typed);
    answer("");
  }
  // A quizReady of 0 makes the quiz refuse to start, whatever the list holds.
  void run(int quizReady = 1) { runQuiz(console, platform, quizReady, list, random); }

  // Every question screen as it stood at its "Press RETURN...", in order.
  std::vector<Answered> answered() const {
    std::vector<Answered> result;
    bool inVerdict = false;
    for (const Screen& frame : platform.frames()) {
      // The summary has its "Press RETURN..." on row 3, so it is not taken for a question. Only
      // the start of row 9 is compared, since text typed at the prompt is echoed behind it.
      // Reverse quizzes have another label on row 7 and give no entries here.
      const bool verdict = frame.rowText(9).starts_with("Press RETURN...") &&
                           frame.rowText(7).starts_with("Word======>");
      // Several frames can show the same wait, and only the first of them counts. A frame without
      // the verdict prompt ends the wait, so two questions with equal rows are still two entries.
      if (verdict && !inVerdict) {
        result.push_back({frame.rowText(4), frame.rowText(6), frame.rowText(7), frame.rowText(8),
                          frame.rowText(9)});
      }
      inVerdict = verdict;
    }
    return result;
  }
  // Looks at one row at a time, so a text broken across two rows is not found.
  bool anyFrameShows(const std::string& text) const {
    for (const Screen& frame : platform.frames()) {
      for (int r = 1; r <= Screen::ROWS; ++r) {
        if (frame.rowText(r).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  void expectSummary(const std::string& counts) {
    EXPECT_EQ(row(1), "You have finished the quiz.");
    EXPECT_EQ(row(2), counts);
    EXPECT_EQ(row(3), "Press RETURN...");
    // Leftover keys would mean that the quiz asked fewer questions than the script answers.
    EXPECT_EQ(platform.pendingKeys(), 0u) << "the script was not used up";
  }

  VocabList list;
  // No seed is set, so the order of the questions is open. Tests with several pairs give them all
  // the same word, which makes each scripted answer right or wrong whichever pair is asked.
  RandomGenerator random;
};

// The list is filled on purpose: the refusal comes from the flag, not from an empty list. No key
// is queued, so the wait runs its full length of 36 / 18.2, about 1.978 seconds; a flat 2 seconds
// would miss the tolerance of 0.01.
TEST_F(RunQuizTest, WithoutAListOnlyTheRefusalShowsForTwoSeconds) {
  useList("French verbs", {{"manger", "to eat"}});
  run(0);
  EXPECT_EQ(row(1), "You need to create or open a file first.");
  for (int r = 2; r <= Screen::ROWS; ++r) EXPECT_EQ(row(r), "") << "row " << r;
  EXPECT_NEAR(duration<double>(platform.now()).count(), 36 / 18.2, 0.01);
  EXPECT_FALSE(anyFrameShows("Comment:"));
  EXPECT_FALSE(anyFrameShows("You have finished"));
  EXPECT_TRUE(platform.sounds().empty());
}

// The key cuts the wait short at the moment it arrives and is left unread for whoever reads next.
TEST_F(RunQuizTest, KeyDuringTheRefusalEndsItAndStaysPending) {
  platform.typeAfter(std::chrono::milliseconds(500), Key::character('o'));
  run(0);
  EXPECT_EQ(row(1), "You need to create or open a file first.");
  EXPECT_EQ(platform.now(), std::chrono::milliseconds(500));
  EXPECT_EQ(platform.pendingKeys(), 1u);
}

TEST_F(RunQuizTest, QuestionScreenLayout) {
  useList("French verbs", {{"manger", "to eat"}});
  // Typed a little later, so that the empty field is shown first.
  platform.typeAfter(std::chrono::seconds(1), Key::character('m'));
  // Completes the 'm' queued above, so the answer reads "manger".
  answerAndGoOn("anger");
  platform.type("\r");
  run();
  // Before the answer is typed, the field starts in column 13 of row 7.
  const Screen* asking = nullptr;
  // The first frame with the answer label is the one wanted, as later ones already hold typed
  // letters.
  for (const Screen& frame : platform.frames()) {
    if (frame.rowText(7).starts_with("Word======>")) {
      asking = &frame;
      break;
    }
  }
  ASSERT_NE(asking, nullptr);
  EXPECT_EQ(asking->rowText(1), "Comment: French verbs");
  EXPECT_EQ(asking->rowText(2), "");
  EXPECT_EQ(asking->rowText(3), "");
  EXPECT_EQ(asking->rowText(4), "Questions remaining: 1");
  // The label takes 20 bytes, so the count follows from offset 20 with a blank before it and two
  // after. rowText() drops blanks at the end of a row, which is why the bytes are compared.
  EXPECT_EQ(asking->rowBytes(4).substr(20, 4), " 1  ");
  EXPECT_EQ(asking->rowText(5), "");
  EXPECT_EQ(asking->rowText(6), "Definition: to eat");
  EXPECT_EQ(asking->cursorRow(), 7);
  EXPECT_EQ(asking->cursorColumn(), 13);

  const auto questions = answered();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].answerRow, "Word======> manger");
  EXPECT_EQ(questions[0].verdict, "Correct!");
  EXPECT_EQ(questions[0].prompt, "Press RETURN...");
  expectSummary("You had 0 incorrect answer(s) out of 1 questions.");
}

// "Comment: " and 75 characters would need 84 columns, so the comment goes to row 2 as a whole.
// All that follows stands one row lower, with the prompt on row 10 instead of 9.
TEST_F(RunQuizTest, LongCommentMovesToTheNextRowAndPushesTheRestDown) {
  const std::string comment(75, 'c');
  useList(comment, {{"manger", "to eat"}});
  answerAndGoOn("manger");
  platform.type("\r");
  run();
  bool seen = false;
  for (const Screen& frame : platform.frames()) {
    if (frame.rowText(10).starts_with("Press RETURN...")) {
      seen = true;
      EXPECT_EQ(frame.rowText(1), "Comment:");
      EXPECT_EQ(frame.rowText(2), comment);
      EXPECT_EQ(frame.rowText(5), "Questions remaining: 1");
      EXPECT_EQ(frame.rowText(7), "Definition: to eat");
      EXPECT_EQ(frame.rowText(8), "Word======> manger");
      EXPECT_EQ(frame.rowText(9), "Correct!");
      break;
    }
  }
  // Without this check the test would pass when no frame matched and nothing in the loop was
  // compared.
  EXPECT_TRUE(seen);
}

// A word as long as it comes: the answer runs on onto the next rows, and the
// verdict and the prompt follow below the answer's last row.
TEST_F(RunQuizTest, LongWordIsAnsweredAcrossRowsAndTheQuizGoesOnBelow) {
  const std::string word = test_support::letters(200);
  useList("Long", {{word, "a long one"}});
  answerAndGoOn(word + "x");  // one too many: wrong
  answerAndGoOn(word);
  platform.type("\r");
  run();
  // 66 characters on row 7 after "Word======> ", then 66, 66 and 2 from column 13.
  const std::string indent(12, ' ');
  bool wrongSeen = false;
  bool rightSeen = false;
  for (const Screen& frame : platform.frames()) {
    // Both answers share their first 198 letters, so these three rows pick out the frames of
    // either one; row 10 tells them apart, with the last two letters alone or followed by the 'x'.
    if (frame.rowText(7) != "Word======> " + word.substr(0, 66) ||
        frame.rowText(8) != indent + word.substr(66, 66) ||
        frame.rowText(9) != indent + word.substr(132, 66)) {
      continue;
    }
    // The wrong verdict takes rows 11 to 14, its own line and then the word in pieces of 80, 80
    // and 40, so the prompt lands on row 15. After the right answer it lands on row 12.
    if (frame.rowText(10) == indent + word.substr(198) + "x" &&
        frame.rowText(11) == "Sorry, the correct answer was:" &&
        frame.rowText(15) == "Press RETURN...") {
      wrongSeen = true;
      // The word moved to a row of its own, broken after 80 characters.
      EXPECT_EQ(frame.rowText(12), word.substr(0, 80));
      EXPECT_EQ(frame.rowText(13), word.substr(80, 80));
      EXPECT_EQ(frame.rowText(14), word.substr(160));
    }
    if (frame.rowText(10) == indent + word.substr(198) && frame.rowText(11) == "Correct!" &&
        frame.rowText(12) == "Press RETURN...") {
      rightSeen = true;
    }
  }
  EXPECT_TRUE(wrongSeen);
  EXPECT_TRUE(rightSeen);
  expectSummary("You had 1 incorrect answer(s) out of 1 questions.");
}

// The reverse quiz: each question shows the word and asks its definition,
// compared byte for byte; a wrong answer shows the definition and the word
// comes back.
// The settings of --reverse.
Settings reversed() {
  Settings settings;
  settings.quizDirection = QuizDirection::DefinitionFromWord;
  return settings;
}

// The first answer differs from the definition only in its capital letter and counts as wrong, so
// the same word is asked again while one question still remains.
TEST_F(RunQuizTest, ReverseQuizShowsTheWordAndAsksItsDefinition) {
  useList("Verbs", {{"manger", "to eat"}});
  answerAndGoOn("To eat");
  answerAndGoOn("to eat");
  platform.type("\r");
  runQuiz(console, platform, 1, list, random, reversed());
  std::vector<std::vector<std::string>> verdicts;  // rows 4 to 9 at each "Press RETURN..."
  for (const Screen& frame : platform.frames()) {
    if (!frame.rowText(9).starts_with("Press RETURN...")) continue;
    std::vector<std::string> rows;
    // Rows 4 to 8 are compared; row 9 only selects the frame.
    for (int r = 4; r <= 8; ++r) rows.push_back(frame.rowText(r));
    // Repeated frames of one wait are merged by comparing with the last entry. This works as the
    // two answers differ; two equal answers in a row would merge as well.
    if (verdicts.empty() || verdicts.back() != rows) verdicts.push_back(rows);
  }
  const std::vector<std::vector<std::string>> expected{
      {"Questions remaining: 1", "", "Word:       manger", "Definition> To eat",
       "Sorry, the correct answer was: to eat"},
      {"Questions remaining: 1", "", "Word:       manger", "Definition> to eat", "Correct!"}};
  EXPECT_EQ(verdicts, expected);
  expectSummary("You had 1 incorrect answer(s) out of 1 questions.");
}

// The definition has 75 characters. 66 of them follow the 12-column label on row 7, and the other
// 9, " and more", go on from column 13 of row 8, which puts the verdict on row 9 and the prompt on
// row 10.
TEST_F(RunQuizTest, ReverseQuizTakesADefinitionLongerThanTheRow) {
  const std::string definition = std::string(66, 'd') + " and more";
  useList("Long", {{"mot", definition}});
  answerAndGoOn(definition);
  platform.type("\r");
  runQuiz(console, platform, 1, list, random, reversed());
  bool seen = false;
  for (const Screen& frame : platform.frames()) {
    if (frame.rowText(10).starts_with("Press RETURN...")) {
      seen = true;
      EXPECT_EQ(frame.rowText(7), "Definition> " + definition.substr(0, 66));
      EXPECT_EQ(frame.rowText(8), std::string(12, ' ') + definition.substr(66));
      EXPECT_EQ(frame.rowText(9), "Correct!");
    }
  }
  EXPECT_TRUE(seen);
  expectSummary("You had 0 incorrect answer(s) out of 1 questions.");
}

// Answers that are wrong, typed one after another before the right one.
struct WrongAnswers {
  std::vector<std::string> typed;
  // GoogleTest finds this by argument-dependent lookup and uses it to describe a parameter. The
  // quotes make blanks at either end of an answer visible.
  friend void PrintTo(const WrongAnswers& answers, std::ostream* out) {
    *out << answers.typed.size() << " wrong:";
    for (const std::string& answer : answers.typed) *out << " \"" << answer << '"';
  }
};

// TEST_P needs GetParam() from the interface, while the helpers come from the quiz fixture.
class WrongAnswerTest : public RunQuizTest, public ::testing::WithParamInterface<WrongAnswers> {};

// With a single pair in the list, a wrong answer can only bring the same question back, so the
// remaining count stays at 1. The summary counts wrong answers, not words missed: three wrong
// tries give 3 out of 1.
TEST_P(WrongAnswerTest, OneWordIsAskedUntilRightAndOnlyExactBytesCount) {
  useList("Verbs", {{"manger", "to eat"}});
  const auto& wrong = GetParam().typed;
  for (const std::string& typed : wrong) answerAndGoOn(typed);
  answerAndGoOn("manger");
  platform.type("\r");
  run();
  const auto questions = answered();
  // Has to stop the test on a mismatch, as the loops below index both vectors by the same
  // position.
  ASSERT_EQ(questions.size(), wrong.size() + 1);
  for (std::size_t i = 0; i < questions.size(); ++i) {
    EXPECT_EQ(questions[i].remaining, "Questions remaining: 1") << "question " << i + 1;
    EXPECT_EQ(questions[i].definition, "Definition: to eat");
  }
  for (std::size_t i = 0; i < wrong.size(); ++i) {
    EXPECT_EQ(questions[i].verdict, "Sorry, the correct answer was: manger") << wrong[i];
  }
  EXPECT_EQ(questions.back().verdict, "Correct!");
  expectSummary("You had " + std::to_string(wrong.size()) +
                " incorrect answer(s) out of 1 questions.");
}

// The first case has no wrong answer at all, while {{""}} has one, Enter alone. Blanks before or
// after the word make it wrong too, so the quiz must compare the answer untrimmed.
INSTANTIATE_TEST_SUITE_P(Answers, WrongAnswerTest,
                         ::testing::Values(WrongAnswers{{}}, WrongAnswers{{"Manger"}},
                                           WrongAnswers{{"manger "}}, WrongAnswers{{" manger"}},
                                           WrongAnswers{{"mang\x82r"}}, WrongAnswers{{""}},
                                           WrongAnswers{{"MANGER", "mange", "mangerr"}}));

// An empty word gets no special treatment: Enter alone gives an empty answer, which equals it.
TEST_F(RunQuizTest, EmptyAnswerIsRightForAnEmptyWord) {
  useList("Odd", {{"", "nothing at all"}});
  answerAndGoOn("");
  platform.type("\r");
  run();
  const auto questions = answered();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].verdict, "Correct!");
  expectSummary("You had 0 incorrect answer(s) out of 1 questions.");
}

TEST_F(RunQuizTest, RightWordsNeverComeBackAndTheSummaryCountsEveryAnswer) {
  // All words alike, so that the answers are right or wrong whatever the
  // order; the definitions tell the words apart.
  useList("Alike", {{"w", "d1"}, {"w", "d2"}, {"w", "d3"}, {"w", "d4"}});
  // Four right and three wrong answers. The remaining count shown with them runs 4, 3, 3, 2, 2, 2,
  // 1, as only a right answer lowers it.
  const std::vector<std::string> script = {"w", "x", "w", "x", "x", "w", "w"};
  for (const std::string& typed : script) answerAndGoOn(typed);
  platform.type("\r");
  run();

  const auto questions = answered();
  ASSERT_EQ(questions.size(), script.size());
  std::set<std::string> answeredRight;
  int remaining = 4;
  int sorry = 0;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    EXPECT_EQ(questions[i].remaining, "Questions remaining: " + std::to_string(remaining))
        << "question " << i + 1;
    if (script[i] == "w") {
      EXPECT_EQ(questions[i].verdict, "Correct!");
      // insert() reports false for a definition already in the set, that is, for a pair that came
      // back after being answered right.
      EXPECT_TRUE(answeredRight.insert(questions[i].definition).second)
          << questions[i].definition << " was asked again after a right answer";
      --remaining;
    } else {
      EXPECT_EQ(questions[i].verdict, "Sorry, the correct answer was: w");
      EXPECT_EQ(answeredRight.count(questions[i].definition), 0u);
      ++sorry;
    }
  }
  EXPECT_EQ(answeredRight.size(), 4u);
  expectSummary("You had " + std::to_string(sorry) + " incorrect answer(s) out of 4 questions.");

  int bells = 0;
  int lowTones = 0;
  for (const SoundEvent& sound : platform.sounds()) {
    if (sound.kind == SoundEvent::Kind::Bell) ++bells;
    // Key clicks are tones as well, so the length is what singles out the tone of a wrong answer.
    if (sound.kind == SoundEvent::Kind::Tone && sound.duration > std::chrono::milliseconds(500)) {
      ++lowTones;
    }
  }
  EXPECT_EQ(bells, 4);
  EXPECT_EQ(lowTones, sorry);
}

// The one Enter is for the summary; no question screen is drawn and nothing sounds.
TEST_F(RunQuizTest, EmptyListGoesStraightToTheSummary) {
  useList("Nothing", {});
  platform.type("\r");
  run();
  expectSummary("You had 0 incorrect answer(s) out of 0 questions.");
  EXPECT_FALSE(anyFrameShows("Comment:"));
  EXPECT_TRUE(platform.sounds().empty());
}

TEST_F(RunQuizTest, LowToneSoundsOnAndTheNextSoundsWaitForItsEnd) {
  // An empty word answered by Enter alone: the bell of the right answer
  // follows the wrong answer's low tone with nothing but clicks between.
  useList("Odd", {{"", "nothing at all"}});
  answerAndGoOn("x");
  answerAndGoOn("");
  platform.type("\r");
  run();

  const auto& sounds = platform.sounds();
  // The size of the list stands for "not found yet". The check inside the loop relies on it to
  // catch a second low tone, and the one after the loop to catch a missing one.
  std::size_t low = sounds.size();
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].kind == SoundEvent::Kind::Tone &&
        sounds[i].duration > std::chrono::milliseconds(500)) {
      ASSERT_EQ(low, sounds.size()) << "only one low tone";
      low = i;
    }
  }
  ASSERT_LT(low, sounds.size());
  EXPECT_EQ(sounds[low].hertz, 40);
  EXPECT_NEAR(duration<double>(sounds[low].duration).count(), 1.0, 0.01);
  const nanoseconds lowEnd = sounds[low].at + sounds[low].duration;

  ASSERT_EQ(sounds.back().kind, SoundEvent::Kind::Bell);
  EXPECT_GE(sounds.back().at, lowEnd);
  // All keys are queued at once, so nothing but the tone itself holds the later sounds back.
  // Clicks have to wait for its end just as the bell does.
  for (std::size_t i = low + 1; i < sounds.size(); ++i) {
    EXPECT_GE(sounds[i].at, lowEnd) << "sound " << i << " started during the low tone";
  }
  for (std::size_t i = 0; i < low; ++i) EXPECT_EQ(sounds[i].kind, SoundEvent::Kind::Tone);
  expectSummary("You had 1 incorrect answer(s) out of 1 questions.");
}

// "x" is wrong, then "a,b" is rejected and "e" accepted at the first prompt; "manger" is right,
// "q" goes to the second prompt and the last Enter to the summary. Only two of these six lines are
// answers.
TEST_F(RunQuizTest, WhatIsTypedAtPressReturnIsThrownAway) {
  useList("Verbs", {{"manger", "to eat"}});
  platform.type("x\r");
  platform.type("a,b\r");  // a rejected line asks again
  platform.type("e\r");    // the menu's exit letter does not leave the run
  platform.type("manger\r");
  platform.type("q\r");
  platform.type("\r");
  run();
  EXPECT_EQ(answered().size(), 2u);
  EXPECT_TRUE(anyFrameShows("Redo from start"));
  expectSummary("You had 1 incorrect answer(s) out of 1 questions.");
}

TEST_F(RunQuizTest, CtrlCAtPressReturnEndsTheProgram) {
  useList("Verbs", {{"manger", "to eat"}});
  platform.type("x\r");
  platform.type(Key::character(chars::CTRL_C));
  // Keys typed before "Hit any key to return to system" do not answer it.
  platform.typeAfter(std::chrono::seconds(1), Key::character('z'));
  // ProgramEnd has to pass out through runQuiz; the verdict is then looked up in the recorded
  // frames.
  EXPECT_THROW(run(), ProgramEnd);
  EXPECT_TRUE(anyFrameShows("Sorry, the correct answer was: manger"));
}

// Without sound no tone comes before the bell to show the screen first: the
// bell still rings once the answer and "Correct!" show, as it does with sound.
TEST_F(RunQuizTest, BellOfARightAnswerComesAfterItsVerdictWithSoundOff) {
  // Shares the fixture's platform, so its frames and sounds are recorded in the usual place. run()
  // would use the fixture's own console, hence the direct call below.
  Console quiet(platform.platform(), Sound::Off);
  useList("Verbs", {{"manger", "to eat"}});
  answerAndGoOn("manger");  // typed at once: the keys come together
  platform.type("\r");
  runQuiz(quiet, platform, 1, list, random);
  // With sound off neither clicks nor tones are recorded, so the bell is the only entry and its
  // frame is the first.
  ASSERT_EQ(platform.sounds().size(), 1u);
  ASSERT_EQ(platform.framesAtSounds().size(), 1u);
  const Screen& shown = platform.framesAtSounds().front();
  EXPECT_EQ(shown.rowText(7), "Word======> manger");
  EXPECT_EQ(shown.rowText(8), "Correct!");
}

// --- the words missed, kept as a list ---

Settings savingMissedAs(const std::string& name) {
  Settings settings;
  // Given without an extension; the list is saved under this name with ".vcb" added.
  settings.missedList = name;
  return settings;
}

// Ctrl+C ends the program at the first verdict, so the summary is never reached and the file can
// only come from a save made at the wrong answer. Its first line is the list's comment with "
// (missed)" added.
TEST_F(RunQuizTest, FirstWrongAnswerSavesTheWordBeforeTheQuizGoesOn) {
  const test_support::ScratchDirectory scratch;
  useList("Verbs", {{"manger", "to eat"}});
  platform.type("x\r");
  platform.type(Key::character(chars::CTRL_C));
  platform.typeAfter(std::chrono::seconds(1), Key::character('z'));  // ends the program
  EXPECT_THROW(runQuiz(console, platform, 1, list, random, savingMissedAs("oubli")), ProgramEnd);
  EXPECT_EQ(scratch.readFile("oubli.vcb"), "Verbs (missed)\r\n\"manger\",\"to eat\"\r\n");
}

TEST_F(RunQuizTest, EveryWordMissedIsSavedOnceInTheListsOrder) {
  const test_support::ScratchDirectory scratch;
  // One word for every pair, so that each answer is right or wrong whichever
  // pair is asked; which were missed shows on the screens.
  useList("", {{"w", "one"}, {"w", "two"}, {"w", "three"}, {"w", "four"}});
  for (const char* typed : {"x", "x", "w", "x", "w", "w", "x", "w"}) answerAndGoOn(typed);
  platform.type("\r");
  runQuiz(console, platform, 1, list, random, savingMissedAs("oubli"));
  expectSummary("You had 4 incorrect answer(s) out of 4 questions.");
  std::set<std::string> missed;
  for (const Answered& question : answered()) {
    // "Definition: " has 12 characters, so the rest is the definition. The set keeps a pair missed
    // several times only once.
    if (question.verdict.starts_with("Sorry")) missed.insert(question.definition.substr(12));
  }
  std::string expected = "missed\r\n";
  // Walks the definitions in the list's order, not in the order they were missed, since that is
  // how the file must have them.
  for (const char* definition : {"one", "two", "three", "four"}) {
    if (missed.contains(definition)) expected += "\"w\",\"" + std::string(definition) + "\"\r\n";
  }
  EXPECT_EQ(scratch.readFile("oubli.vcb"), expected);
  // The file with "~" holds what an earlier save wrote. It starts with the same heading, so the
  // list was saved more than once during this quiz.
  EXPECT_EQ(scratch.readFile("oubli.vcb~").substr(0, 8), "missed\r\n")
      << "saved at each first wrong answer";
}

TEST_F(RunQuizTest, QuizWithNoneMissedLeavesTheListAsItIs) {
  const test_support::ScratchDirectory scratch;
  const std::string before = "earlier\r\n\"a\",\"b\"\r\n";
  scratch.writeFile("oubli.vcb", before);
  useList("Verbs", {{"manger", "to eat"}});
  answerAndGoOn("manger");
  platform.type("\r");
  runQuiz(console, platform, 1, list, random, savingMissedAs("oubli"));
  EXPECT_EQ(scratch.readFile("oubli.vcb"), before);
  // A single entry shows that no backup was made either, so no save took place at all.
  EXPECT_EQ(scratch.entries(), std::vector<std::string>{"oubli.vcb"});
}

// The save is due at the wrong answer "x", but its failure does not disturb the quiz: the second
// question follows as usual, and the message appears on row 5, below the finished summary.
TEST_F(RunQuizTest, FailedSaveIsReportedAfterTheSummary) {
  const test_support::ScratchDirectory scratch;
  ASSERT_EQ(::mkdir("oubli.vcb", 0700), 0);  // no file can be saved there
  useList("Verbs", {{"manger", "to eat"}});
  answerAndGoOn("x");
  answerAndGoOn("manger");
  platform.type("\r");
  runQuiz(console, platform, 1, list, random, savingMissedAs("oubli"));
  EXPECT_EQ(row(1), "You have finished the quiz.");
  EXPECT_EQ(row(3), "Press RETURN...");
  EXPECT_EQ(row(5), "Error accessing file");
  EXPECT_EQ(answered().size(), 2u) << "the quiz's screens are as without the option";
}

}  // namespace
}  // namespace lexibox
