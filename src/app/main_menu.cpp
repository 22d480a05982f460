// SPDX-License-Identifier: MIT
#include "app/main_menu.h"

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "actions/create_quiz.h"
#include "actions/file_error_report.h"
#include "actions/open_quiz.h"
#include "actions/program_state.h"
#include "actions/run_quiz.h"
#include "app/named_list.h"
#include "console/console.h"
#include "console/program_end.h"
#include "console/prompt_line.h"
#include "console/system_return.h"
#include "lists/file_error.h"
#include "lists/list_file_name.h"
#include "lists/vocab_list.h"
#include "quiz/random_generator.h"

namespace lexibox {
namespace {

// Everything that lives for the whole run.
struct Session {
  Session(Console& screen, Clock& time, const Settings& options)
      : console(screen), clock(time), settings(options) {}

  Console& console;
  Clock& clock;              // the console's; the quiz draws with it
  const Settings& settings;  // the options the program was started with
  ProgramState state;
  VocabList list;
  RandomGenerator random;
};

// One choice of the menu: the row that shows it, the letter that picks it
// (in either case) and what it does.
struct MenuChoice {
  std::string_view label;
  char letter;                    // in capitals
  void (*run)(Session& session);  // nothing: the choice ends the program
};

// The menu, in the order it shows and compares its choices: the one list
// that both draws it and dispatches the answer.
constexpr std::array<MenuChoice, 4> MENU_CHOICES{{
    {"(O)pen a quiz", 'O', [](Session& s) { openQuiz(s.console, s.state, s.list); }},
    {"(C)reate a new quiz", 'C', [](Session& s) { createQuiz(s.console, s.state, s.list); }},
    {"(Q)uiz yourself on the list", 'Q',
     [](Session& s) {
       runQuiz(s.console, s.clock, s.state.quizReady, s.list, s.random, s.settings);
     }},
    {"(E)xit the program", 'E', nullptr},
}};

void drawMenu(Console& console, const ProgramState& state) {
  console.clearScreen();
  console.writeText(MENU_TITLE, true);
  console.writeText("", true);
  for (const MenuChoice& choice : MENU_CHOICES) console.writeText(choice.label, true);
  console.writeText("", true);
  console.writeText("Quiz in memory: ", false);
  console.writeText(state.quizName, true);
  console.writeText("", true);
}

// The choice the answer picks: exactly its letter, in either case.
const MenuChoice* chosen(std::string_view answer) {
  for (const MenuChoice& choice : MENU_CHOICES) {
    const char lower = static_cast<char>(choice.letter - 'A' + 'a');
    if (answer == std::string_view(&choice.letter, 1) || answer == std::string_view(&lower, 1)) {
      return &choice;
    }
  }
  return nullptr;
}

// One menu cycle; false when the user chose to exit. An answer that picks
// no choice only draws the menu again.
bool runMenuCycle(Session& session) {
  drawMenu(session.console, session.state);
  const MenuChoice* choice = chosen(promptLine(session.console, "Your choice ==> "));
  if (choice == nullptr) return true;
  if (choice->run == nullptr) return false;
  choice->run(session);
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

// Runs `step` of the session; a failure it ends with is reported as the
// menu's cycles report it. False when the user chose to exit.
template <typename Step>
bool runReported(Session& session, Step step) {
  try {
    return step(session);
  } catch (const FileError&) {
    reportFileError(session.console, session.state);
  } catch (const std::exception& failure) {
    if (!session.state.errorPathArmed) reportFatalFailure(session.console, failure);
    reportFileError(session.console, session.state);
  }
  return true;
}

// Loads the list named on the command line as Open would once its name is
// typed, without the listing or the question. A name Open would never take
// fails as a load fails.
bool openListOfCommandLine(Session& session) {
  const std::string& named = session.settings.listToOpen;
  const std::optional<std::string> typed = typedListName(named);
  if (typed && listNameFault(*typed) == ListNameFault::TOO_LONG) {
    session.state.errorPathArmed = true;
    throw FileError(describeListNameFault(ListNameFault::TOO_LONG));
  }
  loadQuizFile(session.state, session.list, listNameShown(named), listFileNamed(named));
  return true;
}

}  // namespace

std::vector<std::string_view> menuChoiceLabels() {
  std::vector<std::string_view> labels;
  labels.reserve(MENU_CHOICES.size());
  for (const MenuChoice& choice : MENU_CHOICES) labels.push_back(choice.label);
  return labels;
}

int mainMenu(Console& console, Clock& clock, const Settings& settings) {
  auto session = std::make_unique<Session>(console, clock, settings);
  if (!settings.listToOpen.empty()) runReported(*session, openListOfCommandLine);
  while (runReported(*session, runMenuCycle)) {
  }
  console.clearScreen();
  console.present();
  return SUCCESS_STATUS;
}

}  // namespace lexibox
