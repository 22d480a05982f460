// SPDX-License-Identifier: MIT
#include "actions/run_quiz.h"

#include <optional>
#include <string>
#include <string_view>

#include "actions/file_error_report.h"
#include "actions/missed_words.h"
#include "console/console.h"
#include "console/field_editor.h"
#include "console/prompt_line.h"
#include "lists/storable_text.h"
#include "lists/vocab_list.h"
#include "quiz/draw_word.h"
#include "quiz/random_generator.h"

namespace lexibox {
namespace {

constexpr int ANSWER_COLUMN = 13;  // right after the asked text's label
constexpr int LOW_TONE_HERTZ = 40;
constexpr double LOW_TONE_TICKS = 18.2;  // about one second

// The answer runs on onto the next rows, so that a word of any length a list
// holds can be typed; no answer longer than the longest word can be right.
constexpr FieldLimits ANSWER_LIMITS{"", MAX_TEXT_BYTES};

// The labels of rows 6 and 7, the text shown and the answer field. Each is
// 12 characters, so that the shown text and the answer both begin in column
// 13 whichever way the quiz asks.
struct QuestionLabels {
  std::string_view shown;
  std::string_view asked;
};
constexpr QuestionLabels ASKING_WORDS{"Definition: ", "Word======> "};
constexpr QuestionLabels ASKING_DEFINITIONS{"Word:       ", "Definition> "};

// The state of one run; nothing of it outlives the run.
struct QuizRun {
  QuizDirection direction;            // which text of each pair is asked for
  AnsweredRight answeredRight{};      // word answered right in each slot, 0 while open
  int rightCount = 0;                 // right answers so far
  int wrongCount = 0;                 // wrong answers so far
  std::optional<MissedWords> missed;  // where the words answered wrong are kept, if anywhere

  bool asksWords() const { return direction == QuizDirection::WordFromDefinition; }
  const QuestionLabels& labels() const { return asksWords() ? ASKING_WORDS : ASKING_DEFINITIONS; }
  const std::string& shownText(const VocabList& list, int word) const {
    return asksWords() ? list.definition(word) : list.word(word);
  }
  const std::string& rightAnswer(const VocabList& list, int word) const {
    return asksWords() ? list.word(word) : list.definition(word);
  }
};

// Step 2 of the run: there is no list to ask.
void sayNoListIsReady(Console& console) {
  console.writeText("You need to create or open a file first.", true);
  console.pause(2);
}

// Rows 1 to 7 of a question, leaving the cursor where the answer field begins.
void writeQuestion(Console& console, const VocabList& list, const QuizRun& run, int word) {
  console.writeText("Comment: ", false);
  console.writeText(list.comment, true);
  console.writeText("", true);
  console.writeText("", true);
  console.writeText("Questions remaining:", false);
  console.writeNumber(list.wordCount - run.rightCount, true);
  console.writeText("", true);
  console.writeText(run.labels().shown, false);
  console.writeText(run.shownText(list, word), true);
  console.writeText(run.labels().asked, false);
}

void waitForReturn(Console& console) {
  promptLine(console, "Press RETURN...");
}

// Asks word `word` once; true when the answer was right.
bool askWord(Console& console, const VocabList& list, int word, QuizRun& run) {
  writeQuestion(console, list, run, word);
  std::string answer;
  editField(console, answer, ANSWER_COLUMN, ANSWER_LIMITS, FieldRows::RunOn);
  const std::string& rightAnswer = run.rightAnswer(list, word);
  const bool right = answer == rightAnswer;
  if (right) {
    console.writeText("Correct!", true);
    ++run.rightCount;
    console.bell();
  } else {
    ++run.wrongCount;
    if (run.missed) run.missed->answeredWrong(word);
    console.writeText("Sorry, the correct answer was: ", false);
    console.writeText(rightAnswer, true);
    // Sounds on while the user reads the answer and presses Enter.
    console.tone(LOW_TONE_HERTZ, LOW_TONE_TICKS);
  }
  waitForReturn(console);
  return right;
}

void showSummary(Console& console, const QuizRun& run) {
  console.clearScreen();
  console.writeText("You have finished the quiz.", true);
  console.writeText("You had", false);
  console.writeNumber(run.wrongCount, false);
  console.writeText("incorrect answer(s) out of", false);
  console.writeNumber(run.rightCount, false);
  console.writeText("questions.", true);
  waitForReturn(console);
}

}  // namespace

void runQuiz(Console& console, Clock& clock, int quizReady, const VocabList& list,
             RandomGenerator& random, const Settings& settings) {
  console.clearScreen();
  QuizRun run{.direction = settings.quizDirection, .missed = std::nullopt};
  if (quizReady == 0) {
    sayNoListIsReady(console);
    return;
  }
  if (!settings.missedList.empty()) run.missed.emplace(settings.missedList, list);
  const int slots = list.wordCount;
  for (int slot = 1; slot <= slots;) {
    const int word = drawWord(slot, run.answeredRight, slots, clock, random);
    if (askWord(console, list, word, run)) {
      run.answeredRight[slot] = word;
      ++slot;
    }
    console.clearScreen();
  }
  showSummary(console, run);
  if (run.missed && run.missed->saveFailed()) {
    writeFileErrorReport(console);
    console.pause(2);
  }
}

}  // namespace lexibox
