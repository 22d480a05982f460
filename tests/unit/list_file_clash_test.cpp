// SPDX-License-Identifier: MIT
#include "lists/list_file_clash.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace lexibox {
namespace {

// The names of lists and of their kept versions, in any case, and names
// that only come close.
TEST(ListFileFormTest, ListsAndKeptVersionsInAnyCase) {
  struct Case {
    std::string_view name;
    bool listForm;
  };
  const std::vector<Case> cases{
      {"li.vcb", true},
      {"LI.VCB", true},
      {"li.Vcb", true},
      {".vcb", true},
      {"li.vcb~", true},
      {"LI.VCB~", true},
      {"li.vcb.~1~", true},
      {"li.VCB.~123~", true},
      {".vcb.~7~", true},
      {"li.txt", false},
      {"li.vcb.txt", false},
      {"livcb", false},
      {"li.vcb~~", false},
      {"li.vcb.~~", false},
      {"li.vcb.~1", false},
      {"li.vcb.~x~", false},
      {"li.vcb~1~", false},
      {"li.vcb.1~", false},
      {"li.vc", false},
      {"", false},
      {"~", false},
      {"li.vcbx.~1~", false},
      {"li.vcb.~1~.txt", false},
      {"vcb", false},
  };
  for (const Case& each : cases)
    EXPECT_EQ(hasListFileForm(each.name), each.listForm) << '"' << each.name << '"';
}

}  // namespace
}  // namespace lexibox
