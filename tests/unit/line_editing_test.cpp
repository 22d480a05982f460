// SPDX-License-Identifier: MIT
// The line editor's cases, typed at a prompt on the scripted platform.
#include <gtest/gtest.h>

#include <string>

#include "console/prompt_line.h"
#include "support/console_fixture.h"
#include "support/line_editing_cases.h"

namespace lexibox {
namespace {

const std::string PROMPT = "P> ";

class LineEditingTest : public test_support::ConsoleFixture,
                        public ::testing::WithParamInterface<LineEditingCase> {};

TEST_P(LineEditingTest, LeavesTheLineCursorModeAndBeeps) {
  const LineEditingCase& c = GetParam();
  platform.recordFrames(true);
  typeKeys(c.keys + "<Enter>");
  EXPECT_EQ(promptLine(console, PROMPT), c.item);

  // The screen while Enter was awaited: the line, the cursor and its look.
  ASSERT_FALSE(platform.framesAtKeys().empty());
  const Screen& waiting = platform.framesAtKeys().back();
  const std::string shown = waiting.rowBytes(1).substr(PROMPT.size(), c.line.size() + 1);
  EXPECT_EQ(shown, c.line + " ") << "the line and the blank after it";
  EXPECT_EQ(waiting.cursorRow(), 1);
  EXPECT_EQ(waiting.cursorColumn(), static_cast<int>(PROMPT.size() + c.cursor) + 1);
  EXPECT_EQ(waiting.cursorLook(), c.insert ? CursorLook::HalfBlock : CursorLook::Underline);
  EXPECT_EQ(bells(), c.beeps);

  // Enter leaves the line shown and ends it on the row below.
  EXPECT_EQ(console.screen().rowBytes(1).substr(0, PROMPT.size() + c.line.size()), PROMPT + c.line);
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditingTest, ::testing::ValuesIn(lineEditingCases()),
                         [](const ::testing::TestParamInfo<LineEditingCase>& testCase) {
                           return std::string(testCase.param.name);
                         });

}  // namespace
}  // namespace lexibox
