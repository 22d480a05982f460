// PLACEHOLDER: replaced by the quiz run's real implementation.
#include "quiz/run_quiz.h"

#include "console/console.h"

namespace lexibox {
void runQuiz(Console& console, int, const VocabList&, RandomGenerator&) {
  console.clearScreen();
  console.writeText("You need to create or open a file first.", true);
  console.pause(2);
}
}  // namespace lexibox
