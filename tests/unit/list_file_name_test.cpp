// SPDX-License-Identifier: MIT
#include "lists/list_file_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/scoped_locale_environment.h"

namespace lexibox {
namespace {

using test_support::ScopedLocaleEnvironment;

// A typed name (code page 437) and how a UTF-8 file system spells it.
struct NameCase {
  const char* what;
  std::string typed;
  std::string onDisk;
};

TEST(ListFileNameTest, SuffixInAnyCaseIsTakenOff) {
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
    EXPECT_EQ(nameOnDisk(c.typed, NameEncoding::UTF8), c.onDisk) << c.what;
    EXPECT_EQ(nameOnScreen(c.onDisk, NameEncoding::UTF8), c.typed) << c.what;
    EXPECT_EQ(nameOnDisk(c.typed, NameEncoding::BYTES), c.typed) << c.what;
    EXPECT_EQ(nameOnScreen(c.typed, NameEncoding::BYTES), c.typed) << c.what;
  }
  EXPECT_EQ(newListFileName("caf\x82", NameEncoding::UTF8), "caf\xC3\xA9.vcb");
  EXPECT_EQ(newListFileName("caf\x82", NameEncoding::BYTES), "caf\x82.vcb");
}

// What code page 437 cannot show, and what is no UTF-8, becomes "?", one for
// each character or stray byte.
TEST(ListFileNameTest, WhatCodePage437LacksShowsAsQuestionMarks) {
  const std::vector<NameCase> cases{
      {"euro sign", "?", "\xE2\x82\xAC"},
      {"letter code page 437 lacks", "c?ur", "c\xC5\x93ur"},
      {"symbol of a control byte", "?", "\xE2\x98\xBA"},
      {"stray continuation byte", "a?b",
       "a\x80"
       "b"},
      {"sequence cut short", "a?", "a\xC3"},
      {"byte never in UTF-8", "??", "\xFF\xFE"},
      {"overlong slash", "??", "\xC0\xAF"},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(nameOnScreen(c.onDisk, NameEncoding::UTF8), c.typed) << c.what;
}

// The user's locale, as the environment names it, decides; a UTF-8 locale
// that is not installed still counts as UTF-8.
TEST(ListFileNameTest, TheUsersLocaleDecidesTheEncoding) {
  struct Case {
    const char* locale;
    NameEncoding encoding;
  };
  for (const Case c :
       {Case{"C.UTF-8", NameEncoding::UTF8}, Case{"C.utf8", NameEncoding::UTF8},
        Case{"fr_FR.UTF-8", NameEncoding::UTF8}, Case{"C", NameEncoding::BYTES},
        Case{"POSIX", NameEncoding::BYTES}, Case{"fr_FR.ISO-8859-1", NameEncoding::BYTES}}) {
    ScopedLocaleEnvironment environment(c.locale);
    EXPECT_EQ(userNameEncoding(), c.encoding) << c.locale;
  }
}

}  // namespace
}  // namespace lexibox
