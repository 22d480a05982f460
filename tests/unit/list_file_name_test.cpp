// SPDX-License-Identifier: MIT
#include "lists/list_file_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lexibox {
namespace {

// A typed name (code page 437) and how a UTF-8 file system spells it.
struct NameCase {
  const char* what;
  std::string typed;
  std::string onDisk;
};

TEST(ListFileNameTest, SuffixInAnyCaseIsTakenOff) {
  // Only one suffix comes off, so "verbs.vcb.VCB" keeps its inner one, and the dot is part of it:
  // "vcb" stays whole while ".vcb" leaves an empty stem.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"verbs.vcb", "verbs"},
      {"VERBS.VCB", "VERBS"},
      {"verbs.Vcb", "verbs"},
      {"verbs", "verbs"},
      {".vcb", ""},
      {"vcb", "vcb"},
      {"verbsvcb", "verbsvcb"},
      {"verbs.vcb.VCB", "verbs.vcb"},
      {"caf\x82.vCb", "caf\x82"},
  };
  for (const auto& [name, stem] : cases) EXPECT_EQ(withoutListSuffix(name), stem) << name;
}

TEST(ListFileNameTest, SuffixIsFoundInAnyCase) {
  for (const char* name : {"a.vcb", "a.VCB", "a.vCb", ".vcb"})
    EXPECT_TRUE(hasListSuffix(name)) << name;
  for (const char* name : {"a.vc", "avcb", "a.vcb~", "a,vcb", "a.vcb.txt", ""})
    EXPECT_FALSE(hasListSuffix(name)) << name;
}

// One rule for every list name, typed in a dialogue or given to import: the
// first fault in a fixed order, or none.
TEST(ListFileNameTest, ListNamesAreCheckedByOneRule) {
  struct Case {
    std::string typed;
    std::optional<ListNameFault> fault;
  };
  const std::vector<Case> cases{
      {"verbs", std::nullopt},
      {"12345678", std::nullopt},
      {"caf\x82", std::nullopt},
      {".vcb", std::nullopt},
      {"", ListNameFault::EMPTY},
      {"123456789", ListNameFault::TOO_LONG},
      {"a/b", ListNameFault::NAMES_ELSEWHERE},
      {"/", ListNameFault::NAMES_ELSEWHERE},
      {"a/b/c/d/e", ListNameFault::TOO_LONG},
  };
  for (const Case& c : cases) EXPECT_EQ(listNameFault(c.typed), c.fault) << c.typed;
  EXPECT_EQ(describeListNameFault(ListNameFault::TOO_LONG), "is longer than 8 characters");
}

TEST(ListFileNameTest, TypedNamesBecomeUtf8AndComeBack) {
  const std::vector<NameCase> cases{
      {"plain letters", "verbs", "verbs"},
      {"accented letter", "caf\x82", "caf\xC3\xA9"},
      {"every French key", "\x82\x8A\x88\x85\x83\x87\x80\x93\x8C\x8B\x96",
       "\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xA0\xC3\xA2\xC3\xA7\xC3\x87\xC3\xB4\xC3\xAE\xC3\xAF\xC3\xBB"},
      {"box drawing", "\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
      {"control bytes stay bytes", "a\x01\x7F", "a\x01\x7F"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(nameInUtf8(c.typed), c.onDisk) << c.what;
    EXPECT_EQ(nameOnScreen(c.onDisk), c.typed) << c.what;
  }
}

// A name in UTF-8 shows its letters, "?" for each that code page 437 lacks;
// a name that is no UTF-8 was saved as the typed bytes and shows them.
TEST(ListFileNameTest, UtfEightShowsItsLettersAndOtherNamesTheirBytes) {
  const std::vector<NameCase> cases{
      {"euro sign", "?", "\xE2\x82\xAC"},
      {"letter code page 437 lacks", "c?ur", "c\xC5\x93ur"},
      {"symbol of a control byte", "?", "\xE2\x98\xBA"},
      {"typed bytes",
       "fran\x87"
       "ais",
       "fran\x87"
       "ais"},
      {"sequence cut short", "a\xC3", "a\xC3"},
      {"bytes never in UTF-8", "\xFF\xFE", "\xFF\xFE"},
      {"overlong slash", "\xC0\xAF", "\xC0\xAF"},
      {"UTF-8 beside a stray byte", "\xC3\xA9\x82", "\xC3\xA9\x82"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(nameOnScreen(c.onDisk), c.typed) << c.what;
}

}  // namespace
}  // namespace lexibox
