// SPDX-License-Identifier: MIT
// The field editor's cases, typed into a field on the scripted platform.
#include <gtest/gtest.h>

#include <string>

#include "console/field_editor.h"
#include "support/console_fixture.h"
#include "support/field_editing_cases.h"

namespace lexibox {
namespace {

// Each case queues its keys and a closing Enter before editField runs, so the editor finds its
// ending key already waiting. The test then compares the text, two screen rows, both sound counts
// and the key queue with the case.
class FieldEditingTest : public test_support::ConsoleFixture,
                         public ::testing::WithParamInterface<FieldEditingCase> {};

TEST_P(FieldEditingTest, LeavesTheTextTheRowAndTheSounds) {
  const FieldEditingCase& c = GetParam();
  typeKeys(c.keys + "<Enter>");
  console.moveCursor(5, 1);
  console.writeText("Word: ", false);
  // Not empty at the start, so a case fails if the editor keeps or appends to the caller's old
  // text.
  std::string text = "left over from before";
  editField(console, text, 7);

  EXPECT_EQ(text, c.text);
  EXPECT_EQ(row(5), "Word: " + c.shown);
  EXPECT_EQ(row(6), c.below);
  EXPECT_EQ(clicks(), c.clicks);
  EXPECT_EQ(bells(), c.bells);
  EXPECT_EQ(platform.pendingKeys(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldEditingTest, ::testing::ValuesIn(fieldEditingCases()),
                         [](const ::testing::TestParamInfo<FieldEditingCase>& testCase) {
                           return std::string(testCase.param.name);
                         });

}  // namespace
}  // namespace lexibox
