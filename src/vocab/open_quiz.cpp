// PLACEHOLDER: replaced by the open dialogue's real implementation.
#include "vocab/open_quiz.h"

namespace lexibox {
void openQuiz(Console&, ProgramState&, VocabList&) {}
}  // namespace lexibox
