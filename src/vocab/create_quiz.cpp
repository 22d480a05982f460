// PLACEHOLDER: replaced by the create action's real implementation.
#include "vocab/create_quiz.h"

namespace lexibox {
void createQuiz(Console&, ProgramState&, VocabList&) {}
}  // namespace lexibox
