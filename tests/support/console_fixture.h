// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/console.h"
#include "support/scripted_platform.h"

namespace lexibox::test_support {

// A console over the scripted platform: type keys, run the code, then look at
// the rows, the cursor and the sounds.
class ConsoleFixture : public ::testing::Test {
 protected:
  ConsoleFixture() : console(platform.platform()) {}

  // Row `row` of the screen model without its trailing blanks.
  std::string row(int row) const { return console.screen().rowText(row); }
  // The cursor as the program sees it.
  std::pair<int, int> cursor() const { return {console.cursorRow(), console.cursorColumn()}; }
  // Types a reply to a prompt or a field: the bytes as ordinary keys, then Enter.
  void answer(std::string_view text) { platform.typeLine(text); }
  // Types a key script (see support/key_script.h).
  void typeKeys(std::string_view script) { platform.typeKeys(script); }
  int bells() const { return platform.bellCount(); }
  int clicks() const { return platform.clickCount(); }

  ScriptedPlatform platform;
  Console console;
};

}  // namespace lexibox::test_support
