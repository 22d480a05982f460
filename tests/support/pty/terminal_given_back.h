// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "support/pty/pty_session.h"

namespace lexibox::e2e {

// The terminal of `session` as the program found it: its modes (what
// `stty -g` prints: the flags and control characters), the normal screen,
// and a visible cursor of the terminal's default shape, a block. A failure
// names the first that differs and shows the screen.
testing::AssertionResult terminalGivenBack(const PtySession& session);

}  // namespace lexibox::e2e
