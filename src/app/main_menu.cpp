// SPDX-License-Identifier: MIT
#include "app/main_menu.h"

#include <exception>
#include <memory>
#include <string>

#include "actions/create_quiz.h"
#include "actions/file_error_report.h"
#include "actions/open_quiz.h"
#include "actions/program_state.h"
#include "actions/run_quiz.h"
#include "console/console.h"
#include "console/program_end.h"
#include "console/prompt_line.h"
#include "console/system_return.h"
#include "lists/file_error.h"
#include "lists/vocab_list.h"
#include "quiz/random_generator.h"

namespace lexibox {
namespace {

// Everything that lives for the whole run.
struct Session {
  explicit Session(const Settings& options) : settings(options) {}

  const Settings& settings;  // the options the program was started with
  ProgramState state;
  VocabList list;
  RandomGenerator random;
};

void drawMenu(Console& console, const ProgramState& state) {
  console.clearScreen();
  console.writeText("LEXIBOX v1.1", true);
  console.writeText("", true);
  console.writeText("(O)pen a quiz", true);
  console.writeText("(C)reate a new quiz", true);
  console.writeText("(Q)uiz yourself on the list", true);
  console.writeText("(E)xit the program", true);
  console.writeText("", true);
  console.writeText("Quiz in memory: ", false);
  console.writeText(state.quizName, true);
  console.writeText("", true);
}

// One menu cycle; false when the user chose to exit.
bool runMenuCycle(Console& console, Clock& clock, Session& session) {
  drawMenu(console, session.state);
  const std::string answer = promptLine(console, "Your choice ==> ");
  if (answer == "O" || answer == "o") {
    openQuiz(console, session.state, session.list);
  } else if (answer == "C" || answer == "c") {
    createQuiz(console, session.state, session.list);
  } else if (answer == "Q" || answer == "q") {
    runQuiz(console, clock, session.state.quizReady, session.list, session.random,
            session.settings.quizDirection);
  } else if (answer == "E" || answer == "e") {
    return false;
  }
  return true;
}

// The one recovery path: report, pause, and let the next cycle redraw the menu.
void reportFileError(Console& console, ProgramState& state) {
  writeFileErrorReport(console);
  console.pause(2);
  state.quizName = NO_QUIZ_LABEL;
}

// A failure before any list file was touched ends the program with a report.
[[noreturn]] void reportFatalFailure(Console& console, const std::exception& failure) {
  console.writeText("", true);
  console.writeText(std::string("Program failure: ") + failure.what(), true);
  console.writeText("", true);
  waitToReturnToSystem(console);
  throw ProgramEnd{FAILURE_STATUS};
}

}  // namespace

int mainMenu(Console& console, Clock& clock, const Settings& settings) {
  auto session = std::make_unique<Session>(settings);
  for (;;) {
    try {
      if (!runMenuCycle(console, clock, *session)) break;
    } catch (const FileError&) {
      reportFileError(console, session->state);
    } catch (const std::exception& failure) {
      if (!session->state.errorPathArmed) reportFatalFailure(console, failure);
      reportFileError(console, session->state);
    }
  }
  console.clearScreen();
  console.present();
  return SUCCESS_STATUS;
}

}  // namespace lexibox
