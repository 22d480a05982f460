#pragma once

namespace lexibox {

class Console;
class RandomGenerator;
struct VocabList;

// The "(Q)uiz yourself on the list" action: asks every word until each was
// answered right once, then shows the summary.
void runQuiz(Console& console, int quizReady, const VocabList& list, RandomGenerator& random);

}  // namespace lexibox
