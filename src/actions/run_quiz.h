// SPDX-License-Identifier: MIT
#pragma once

#include "actions/settings.h"

namespace lexibox {

class Clock;
class Console;
class RandomGenerator;
struct VocabList;

// The "(Q)uiz yourself on the list" action: asks every word until each was
// answered right once, then shows the summary. `clock` gives the time of day
// that reseeds `random` before every draw. The settings' `quizDirection`
// says whether each question shows the definition and asks the word, or the
// other way round; the order, the re-asking and the summary are the same
// both ways. With the settings' `missedList`, the words answered wrong are
// saved as that list after each first wrong answer, and a save that failed
// is reported after the summary.
void runQuiz(Console& console, Clock& clock, int quizReady, const VocabList& list,
             RandomGenerator& random, const Settings& settings = {});

}  // namespace lexibox
