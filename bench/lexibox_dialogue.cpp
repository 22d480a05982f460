// SPDX-License-Identifier: MIT
#include "lexibox_dialogue.h"

#include <stdexcept>

#include "support/pty/menu_screen.h"

namespace lexibox::bench {
namespace {

const std::string ANSWER_PROMPT = "Word======> ";
const std::string DEFINITION_LABEL = "Definition: ";
const std::string PRESS_RETURN = "Press RETURN...";

// Rows come back without their trailing blanks, so a prompt ending in a blank
// is compared without it.
bool rowStartsWith(const std::string& row, std::string_view prefix) {
  while (!prefix.empty() && prefix.back() == ' ') prefix.remove_suffix(1);
  // Searching backwards from position 0 can match only at the start of the row, so this is a
  // prefix test. With its blank dropped, "Word======> " matches a row read back as "Word======>".
  return row.rfind(prefix, 0) == 0;
}

}  // namespace

bool screenContains(const e2e::PtySession& session, const std::string& text) {
  // Terminal rows count from 1. Each row is searched by itself, so text broken across two rows is
  // not found.
  for (int row = 1; row <= session.terminal().rows(); ++row) {
    if (session.rowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

SteadyClock::time_point waitFor(e2e::PtySession& session, std::string_view what,
                                const std::function<bool()>& condition,
                                std::chrono::milliseconds timeout) {
  const testing::AssertionResult reached = session.waitUntil(what, condition, timeout);
  // The time is taken before the result is looked at, so handling a failure never adds to the
  // figure.
  const auto at = SteadyClock::now();
  if (!reached) throw std::runtime_error(reached.message());
  return at;
}

LexiboxDialogue::LexiboxDialogue(const std::string& binary,
                                 const std::filesystem::path& directory) {
  e2e::SessionOptions options;
  options.command = {binary};
  options.directory = directory;
  // The clock is read after the options are filled in and before the session is made, so a startup
  // time counted from here includes launching the program.
  startedAt_ = SteadyClock::now();
  session_ = std::make_unique<e2e::PtySession>(options);
}

SteadyClock::time_point LexiboxDialogue::waitMenu(const std::string& quizName,
                                                  std::chrono::milliseconds timeout) {
  const testing::AssertionResult drawn =
      e2e::waitForMenu(*session_, quizName.empty() ? e2e::NO_QUIZ : quizName, timeout);
  const auto at = SteadyClock::now();
  if (!drawn) throw std::runtime_error(drawn.message());
  return at;
}

void LexiboxDialogue::openList(const std::string& listName, const std::string& comment,
                               const std::string& shownQuiz) {
  const testing::AssertionResult opened = e2e::openListFromMenu(
      *session_, listName, comment, shownQuiz.empty() ? e2e::NO_QUIZ : shownQuiz);
  if (!opened) throw std::runtime_error(opened.message());
}

SteadyClock::time_point LexiboxDialogue::waitQuestion(int remaining) {
  e2e::PtySession& s = *session_;
  // Row 4 must equal this text in full, so waiting for 1 is not satisfied by "Questions remaining:
  // 10". Row 8 must be empty because answer() finds its verdict there, and an old verdict would
  // mean the previous question is still showing.
  const std::string count = "Questions remaining: " + std::to_string(remaining);
  return waitFor(
      s, count,
      [&] {
        // The cursor comes to the answer field last, once the whole screen is drawn.
        return s.rowText(4) == count && rowStartsWith(s.rowText(ANSWER_ROW), ANSWER_PROMPT) &&
               rowStartsWith(s.rowText(6), DEFINITION_LABEL) && s.rowText(8).empty() &&
               s.terminal().cursor() == e2e::CursorPosition{ANSWER_ROW, ANSWER_COLUMN};
      },
      STEP);
}

std::string LexiboxDialogue::definition() const {
  // Call this once waitQuestion() has returned, since it relies on row 6 starting with the label.
  // The label is 12 bytes long, so the definition is read from byte 12.
  return session_->rowText(6).substr(DEFINITION_LABEL.size());
}

void LexiboxDialogue::answer(const std::string& answer) {
  session_->type(answer + "\r");
  e2e::PtySession& s = *session_;
  waitFor(
      s, "the verdict and \"Press RETURN...\"",
      [&] {
        // Either verdict ends the wait, so a wrong answer is reported at once by the check below
        // instead of running into the timeout. The RETURN that the prompt asks for is left to the
        // caller.
        const std::string verdict = s.rowText(8);
        return (verdict == "Correct!" || verdict.rfind("Sorry", 0) == 0) &&
               rowStartsWith(s.rowText(PRESS_RETURN_ROW), PRESS_RETURN);
      },
      STEP);
  if (s.rowText(8) != "Correct!") {
    throw std::runtime_error("the answer " + answer + " was taken as wrong\n" + s.describe());
  }
}

SteadyClock::time_point LexiboxDialogue::waitSummary() {
  return waitFor(
      *session_, "the summary",
      [&] {
        // Both texts are needed, as the RETURN prompt also follows every verdict.
        return screenContains(*session_, "You have finished the quiz.") &&
               screenContains(*session_, PRESS_RETURN);
      },
      STEP);
}

void LexiboxDialogue::exit() {
  session_->type("e\r");
  const testing::AssertionResult ended = session_->waitForExit(std::chrono::milliseconds(5000));
  if (!ended) throw std::runtime_error(ended.message());
}

}  // namespace lexibox::bench
