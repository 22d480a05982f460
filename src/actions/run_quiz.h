// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

class Clock;
class Console;
class RandomGenerator;
struct VocabList;

// The "(Q)uiz yourself on the list" action: asks every word until each was
// answered right once, then shows the summary. `clock` gives the time of day
// that reseeds `random` before every draw.
void runQuiz(Console& console, Clock& clock, int quizReady, const VocabList& list,
             RandomGenerator& random);

}  // namespace lexibox
