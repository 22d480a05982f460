#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/console.h"
#include "support/scripted_platform.h"

namespace lexibox::testing {

// A console over the scripted platform: type keys, run the code, then look at
// the rows, the cursor and the sounds.
class ConsoleFixture : public ::testing::Test {
 protected:
  ConsoleFixture() : console(platform.platform()) {}

  // Row `row` of the screen model without its trailing blanks.
  std::string row(int row) const { return console.screen().rowText(row); }
  // The cursor as the program sees it.
  std::pair<int, int> cursor() const { return {console.cursorRow(), console.cursorColumn()}; }

  ScriptedPlatform platform;
  Console console;
};

}  // namespace lexibox::testing
