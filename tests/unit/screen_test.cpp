#include "console/screen.h"

#include <gtest/gtest.h>

namespace lexibox {
namespace {

TEST(ScreenTest, StartsBlankWithCursorHome) {
  Screen screen;
  EXPECT_EQ(screen.rowText(1), "");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

}  // namespace
}  // namespace lexibox
