// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lexibox {

// The label the menu shows when no list is named.
inline constexpr std::string_view NO_QUIZ_LABEL = "< N O N E >";

// What the menu shows and the actions update.
struct ProgramState {
  std::string quizName{NO_QUIZ_LABEL};  // label after "Quiz in memory: "
  int quizReady = 0;                    // 1 once a list was loaded or saved
  bool errorPathArmed = false;          // set just before the first list file is opened
};

}  // namespace lexibox
