// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/speaker.h"

namespace lexibox {

// Which text of each pair the quiz shows, and which it asks for.
enum class QuizDirection {
  WordFromDefinition,  // shows the definition and asks the word
  DefinitionFromWord,  // shows the word and asks its definition
};

// What the command line asks of the program on the terminal, read by the
// menu loop and the actions. Without options every field keeps its default,
// and the program runs as it always has.
struct Settings {
  bool quiet = false;     // no clicks and no tones, and none of their waits
  std::string directory;  // where lists are listed, opened and saved; empty: the current one
  QuizDirection quizDirection = QuizDirection::WordFromDefinition;  // which way the quiz asks
  SpeakerMaker speaker;    // the sound backend an option chose; empty: the sound device
  std::string listToOpen;  // the list named on the command line, loaded at start; empty: none
  std::string missedList;  // where a quiz keeps the words answered wrong, as typed; empty: nowhere
};

}  // namespace lexibox
