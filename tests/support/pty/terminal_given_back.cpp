// SPDX-License-Identifier: MIT
#include "support/pty/terminal_given_back.h"

#include <sstream>
#include <string>

#include "support/pty/screen_snapshot.h"
#include "support/pty/terminal_modes.h"
#include "support/pty/virtual_terminal.h"

namespace lexibox::e2e {
namespace {

// Checks that a program left its terminal as it found it: first the modes saved before the child
// started against the present ones, then the state of the screen model. The first difference ends
// the check, and failure adds the session's screen to the message. The model knows only output
// already read, so call waitForExit first.
testing::AssertionResult failure(const PtySession& session, const std::string& what) {
  return testing::AssertionFailure() << what << "\n" << session.describe();
}

}  // namespace

testing::AssertionResult terminalGivenBack(const PtySession& session) {
  const testing::AssertionResult modes = sameModes(session.modesAtStart(), session.currentModes());
  if (!modes) return failure(session, std::string("the modes differ: ") + modes.message());
  const VirtualTerminal& terminal = session.terminal();
  if (terminal.altScreenActive()) return failure(session, "still on the alternate screen");
  if (!terminal.cursorVisible()) return failure(session, "the cursor is hidden");
  if (terminal.cursorShape() != CursorShape::Block) {
    std::ostringstream shape;
    shape << "the cursor's shape is " << terminal.cursorShape() << ", not the default block";
    return failure(session, shape.str());
  }
  return testing::AssertionSuccess();
}

}  // namespace lexibox::e2e
