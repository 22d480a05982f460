// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/menu_layout.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {

using test_menu::CHOICE_PROMPT;
using test_menu::menuRows;
using test_menu::NO_QUIZ;

// Waits until rows 1 to 10 show the menu and the cursor stands after its
// prompt, and the rows below are empty.
testing::AssertionResult waitForMenu(
    PtySession& session, std::string_view quizName = NO_QUIZ,
    std::chrono::milliseconds timeout = PtySession::DEFAULT_TIMEOUT);

// Row 10 of the menu as it shows with `typed` after the prompt.
std::string promptRow(std::string_view typed = "");

// From the menu naming `shownQuiz` (no list, unless told), opens `listName`
// through "O": the listing, the name, the preview showing `comment`, "y",
// and the menu back with the file's name in memory.
testing::AssertionResult openListFromMenu(PtySession& session, std::string_view listName,
                                          std::string_view comment,
                                          std::string_view shownQuiz = NO_QUIZ);

// From the menu, creates a list of `entries` (words and definitions, each
// ended by Enter) and saves it as `name` with the comment "a new comment";
// returns once the comment is typed, before the save's outcome shows.
testing::AssertionResult createListFromMenu(
    PtySession& session, std::string_view name,
    std::string_view entries = "souris\rmouse\roiseau\rbird\r");

// At a question whose answer is `word`, types it and Enter, waits for
// "Correct!", goes on with Enter and waits for the quiz's end on row 1; the
// summary on row 2 is left for the caller to check.
testing::AssertionResult answerLastWordAndFinish(PtySession& session, std::string_view word);

// Waits for the report of a failed list file operation, then for the menu
// again with no list named.
testing::AssertionResult reportsFileErrorAndReturns(PtySession& session);

// After createListFromMenu, waits for the report of the failed save and the
// name prompt asked again below it, gives up with an empty name, and waits
// for the menu with no list named.
testing::AssertionResult saveFailsAndIsGivenUp(PtySession& session);

// True when the rows of `session` from `first` on show `rows`, in order.
bool rowsAre(const PtySession& session, int first, const std::vector<std::string>& rows);

}  // namespace lexibox::e2e
