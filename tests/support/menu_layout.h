// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/main_menu.h"

// Where the main menu puts its rows and what they say, for every test that
// finds its way by the menu. The rows follow from the menu's own choices, so
// a new choice moves them here and in no test.
namespace lexibox::test_menu {

inline constexpr int TITLE_ROW = 1;
inline constexpr int FIRST_CHOICE_ROW = 3;
// "Quiz in memory: " and the list's name, after the choices and an empty row.
inline const int LABEL_ROW = FIRST_CHOICE_ROW + static_cast<int>(menuChoiceLabels().size()) + 1;
// The choice prompt, after the label row and an empty row.
inline const int PROMPT_ROW = LABEL_ROW + 2;

inline constexpr std::string_view QUIZ_IN_MEMORY = "Quiz in memory: ";
inline constexpr std::string_view NO_QUIZ = "< N O N E >";
inline constexpr std::string_view CHOICE_PROMPT = "Your choice ==> ";
// The prompt as a row shows it before anything is typed: trailing blanks are
// no part of a row's text.
inline constexpr std::string_view CHOICE_PROMPT_SHOWN = "Your choice ==>";

// The label row with `quizName` in memory.
inline std::string labelRow(std::string_view quizName = NO_QUIZ) {
  return std::string(QUIZ_IN_MEMORY) + std::string(quizName);
}

// The rows from the title to the choice prompt as they show while the menu
// waits for a choice, with `quizName` in memory. The choices' labels come
// from the menu itself: each is checked as text by the tests of that choice.
inline std::vector<std::string> menuRows(std::string_view quizName = NO_QUIZ) {
  std::vector<std::string> rows{std::string(MENU_TITLE), ""};
  for (const std::string_view label : menuChoiceLabels()) rows.emplace_back(label);
  rows.insert(rows.end(), {"", labelRow(quizName), "", std::string(CHOICE_PROMPT_SHOWN)});
  return rows;
}

}  // namespace lexibox::test_menu
