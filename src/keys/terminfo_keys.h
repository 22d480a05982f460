// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "keys/key.h"

namespace lexibox {

// A terminal description's string capability by its terminfo name ("kcuu1",
// "kf13", ...); nullptr when the description has none of that name.
using CapabilityLookup = std::function<const char*(const char* name)>;

// One key's sequence as a terminal description gives it.
struct TerminalKeySequence {
  std::string bytes;  // what the terminal sends
  Key key;            // the key of the PC model it stands for
  friend bool operator==(const TerminalKeySequence&, const TerminalKeySequence&) = default;
};

// The sequences that a terminal description declares for the keys the
// program knows: the cursor and editing keys plain and with Ctrl or Alt,
// Shift+Tab, and F1 to F12 plain and with Shift, Ctrl (also Ctrl+Shift) or
// Alt (kf1-12, kf13-24, kf25-36, kf37-48, kf49-60). A key whose capability is
// missing or empty is left out.
std::vector<TerminalKeySequence> terminfoKeySequences(const CapabilityLookup& lookup);

}  // namespace lexibox
