// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty/pty_session.h"

namespace lexibox::bench {

using SteadyClock = std::chrono::steady_clock;

// Whether any row of the session's screen holds `text` (UTF-8).
bool screenContains(const e2e::PtySession& session, const std::string& text);

// Waits on `session` until `condition` holds and returns when it did (just
// after the read that made it hold); throws with the screen on timeout.
SteadyClock::time_point waitFor(e2e::PtySession& session, std::string_view what,
                                const std::function<bool()>& condition,
                                std::chrono::milliseconds timeout);

// Drives the real program through its screens in the pseudo-terminal harness
// the way a user would: waits for each prompt before typing its answer. Every
// wait throws std::runtime_error, with the screen, when the program never gets there.
class LexiboxDialogue {
 public:
  // Starts the program in `directory`.
  LexiboxDialogue(const std::string& binary, const std::filesystem::path& directory);

  e2e::PtySession& session() { return *session_; }
  // Just before the program was started.
  SteadyClock::time_point startedAt() const { return startedAt_; }

  // Waits for the whole menu, the cursor after its choice prompt, showing
  // `quizName` as the quiz in memory (empty: none).
  SteadyClock::time_point waitMenu(const std::string& quizName = "",
                                   std::chrono::milliseconds timeout = STEP);
  // From the menu naming `shownQuiz` (no list when empty), opens `listName`
  // (whose comment is `comment`) through the open dialogue and waits for the
  // menu again.
  void openList(const std::string& listName, const std::string& comment,
                const std::string& shownQuiz = "");
  // Waits for a question screen showing `remaining` questions remaining.
  SteadyClock::time_point waitQuestion(int remaining);
  // The definition shown on the question screen.
  std::string definition() const;
  // Types `answer` and Enter, waits for "Press RETURN..." after the verdict, and
  // throws unless the answer was taken as right.
  void answer(const std::string& answer);
  // Waits for the summary at the end of a quiz.
  SteadyClock::time_point waitSummary();
  // Chooses exit at the menu and waits for the program to end.
  void exit();

  static constexpr std::chrono::milliseconds STEP{10000};
  // The first cell after the choice prompt, and the first cell of the answer field.
  static constexpr int CHOICE_ROW = 10, CHOICE_COLUMN = 17;
  static constexpr int ANSWER_ROW = 7, ANSWER_COLUMN = 13;
  static constexpr int PRESS_RETURN_ROW = 9;

 private:
  SteadyClock::time_point startedAt_;
  std::unique_ptr<e2e::PtySession> session_;
};

}  // namespace lexibox::bench
