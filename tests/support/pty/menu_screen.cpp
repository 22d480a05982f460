// SPDX-License-Identifier: MIT
#include "support/pty/menu_screen.h"

#include "support/menu_layout.h"

namespace lexibox::e2e {

// Drives the main menu the way a user would: a step types keys into the session, then waits for
// the screen that should follow before the next step types. A failed wait is returned at once, so
// the caller's assertion shows which step stalled. Expected rows come from the shared menu layout,
// with trailing blanks cut because the session's row text has none. Opening and saving a list are
// built on the same waits, and creating a list must come before giving up its failed save.
std::string promptRow(std::string_view typed) {
  return withoutTrailingBlanks(std::string(CHOICE_PROMPT) + std::string(typed));
}

bool rowsAre(const PtySession& session, int first, const std::vector<std::string>& rows) {
  for (std::size_t index = 0; index < rows.size(); ++index) {
    // `first` is a screen row counted from 1, while `index` counts from 0; an empty `rows` matches
    // any screen.
    if (session.rowText(first + static_cast<int>(index)) != withoutTrailingBlanks(rows[index])) {
      return false;
    }
  }
  return true;
}

testing::AssertionResult waitForMenu(PtySession& session, std::string_view quizName,
                                     std::chrono::milliseconds timeout) {
  const std::vector<std::string> rows = menuRows(quizName);
  // The 16 characters of the prompt, its last blank included, fill columns 1 to 16, so the cursor
  // waits in column 17.
  const int promptColumn = static_cast<int>(CHOICE_PROMPT.size()) + 1;
  return session.waitUntil(
      "the menu with \"" + std::string(quizName) + "\" and the cursor after its prompt",
      [&] {
        const int height = session.terminal().rows();
        // Text left below the menu by the screen before it keeps the wait going.
        for (int row = static_cast<int>(rows.size()) + 1; row <= height; ++row) {
          if (!session.rowText(row).empty()) return false;
        }
        return rowsAre(session, 1, rows) &&
               session.terminal().cursor() == CursorPosition{test_menu::PROMPT_ROW, promptColumn};
      },
      timeout);
}

namespace {

// Waits until the screen shows `text` anywhere.
testing::AssertionResult waitForText(PtySession& session, const std::string& text) {
  // Text already on the screen ends the wait at once, so each step must look for words that the
  // step before did not show.
  return session.waitUntil(
      text, [&] { return session.snapshot().dump().find(text) != std::string::npos; });
}

}  // namespace

testing::AssertionResult openListFromMenu(PtySession& session, std::string_view listName,
                                          std::string_view comment, std::string_view shownQuiz) {
  if (auto menu = waitForMenu(session, shownQuiz); !menu) return menu;
  session.type("o\r");
  if (auto r = waitForText(session, "Press Return to see a directory of quizzes:"); !r) return r;
  session.type("\r");
  if (auto r = waitForText(session, "Type C to see the list again"); !r) return r;
  session.type("\r");
  if (auto r = waitForText(session, "File to load"); !r) return r;
  session.type(std::string(listName) + "\r");
  if (auto r = waitForText(session, "=====> " + std::string(comment)); !r) return r;
  session.type("y\r");
  // The name is typed without its extension but shown with it: "animals" is awaited as
  // "animals.vcb".
  return waitForMenu(session, std::string(listName) + ".vcb");
}

namespace {

constexpr std::string_view SAVE_NAME_PROMPT = "Filename to save under (8 characters max.):";

// Waits until the row the cursor stands on starts with `prompt`.
testing::AssertionResult waitForPromptAtCursor(PtySession& session, std::string_view prompt) {
  return session.waitUntil("the prompt \"" + std::string(prompt) + "\" at the cursor", [&] {
    // The row is read afresh at each check, since it depends on how much was typed above.
    return session.rowText(session.terminal().cursor().row).starts_with(prompt);
  });
}

}  // namespace

testing::AssertionResult createListFromMenu(PtySession& session, std::string_view name,
                                            std::string_view entries) {
  // Looks at the prompt row alone, so any list may be in memory.
  if (auto menu =
          session.waitForRowContaining(test_menu::PROMPT_ROW, test_menu::CHOICE_PROMPT_SHOWN);
      !menu)
    return menu;
  session.type("c\r");
  if (auto start = session.waitForRow(1, "Limit of 500 vocab words."); !start) return start;
  session.type(entries);
  // `entries` already ends with Enter, so this one enters an empty word, which leads to the name
  // prompt.
  session.type("\r");
  if (auto asked = waitForPromptAtCursor(session, SAVE_NAME_PROMPT); !asked) return asked;
  session.type(std::string(name) + "\r");
  session.type("a new comment\r");
  return testing::AssertionSuccess();
}

testing::AssertionResult reportsFileErrorAndReturns(PtySession& session) {
  auto reported = session.waitUntil("\"Error accessing file\"", [&] {
    const ScreenSnapshot screen = session.snapshot();
    for (const std::string& row : screen.rows) {
      if (row == "Error accessing file") return true;
    }
    return false;
  });
  if (!reported) return reported;
  return session.waitForRow(test_menu::LABEL_ROW, test_menu::labelRow(), std::chrono::seconds{5});
}

testing::AssertionResult saveFailsAndIsGivenUp(PtySession& session) {
  auto reported = session.waitUntil("\"Error accessing file\" above the name prompt", [&] {
    const int row = session.terminal().cursor().row;
    // The name prompt alone would not do: the one answered before the save may still be showing.
    return session.rowText(row - 1) == "Error accessing file" &&
           session.rowText(row).starts_with(SAVE_NAME_PROMPT);
  });
  if (!reported) return reported;
  session.type("\r");
  return waitForMenu(session);
}

testing::AssertionResult answerLastWordAndFinish(PtySession& session, std::string_view word) {
  session.type(std::string(word) + "\r");
  if (testing::AssertionResult right = session.waitForRow(8, "Correct!"); !right) return right;
  session.type("\r");
  return session.waitForRow(1, "You have finished the quiz.");
}

}  // namespace lexibox::e2e
