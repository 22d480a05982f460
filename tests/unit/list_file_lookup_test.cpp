// SPDX-License-Identifier: MIT
#include "lists/list_file_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace lexibox {
namespace {

using test_support::ScratchDirectory;

// The files in the directory, the name typed and the file it opens.
struct LookupCase {
  const char* what;
  std::vector<std::string> files;
  // Bytes of code page 437 without the suffix: \x82 is é, which UTF-8 writes as \xC3\xA9.
  std::string typed;
  // Filled in even when no file matches; it is then the name a new list gets.
  std::string opens;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LookupCase. Failures then show the case's description.
void PrintTo(const LookupCase& c, std::ostream* out) {
  *out << c.what;
}

class ListFileLookupTest : public ::testing::TestWithParam<LookupCase> {
 protected:
  // A new directory for each case, so that files written for one can't be found by the next.
  ScratchDirectory directory;
};

TEST_P(ListFileLookupTest, FindsTheFirstThatExists) {
  const LookupCase& c = GetParam();
  for (const std::string& name : c.files) ScratchDirectory::writeFile(name, "");
  EXPECT_EQ(listFileOf(c.typed), c.opens);
}

// For "caf\x82" the lower-case suffix is tried first, on the UTF-8 name and then on the typed
// bytes; .VCB follows, and last any other case, where the first in byte order wins: "verbs.Vcb"
// before "verbs.vCB". Only the suffix is matched in other cases, so "verbs" doesn't find
// VERBS.VCB.
INSTANTIATE_TEST_SUITE_P(
    Order, ListFileLookupTest,
    ::testing::Values(
        LookupCase{"lower-case suffix first", {"verbs.vcb", "verbs.VCB"}, "verbs", "verbs.vcb"},
        LookupCase{"capitals next", {"VERBS.VCB", "VERBS.Vcb"}, "VERBS", "VERBS.VCB"},
        LookupCase{"then any case, first sorted", {"verbs.vCB", "verbs.Vcb"}, "verbs", "verbs.Vcb"},
        LookupCase{"the name's case is the file system's", {"VERBS.VCB"}, "verbs", "verbs.vcb"},
        LookupCase{"UTF-8 name", {"caf\xC3\xA9.vcb", "caf\x82.vcb"}, "caf\x82", "caf\xC3\xA9.vcb"},
        LookupCase{"code page 437 bytes next",
                   {"caf\x82.vcb", "caf\xC3\xA9.VCB"},
                   "caf\x82",
                   "caf\x82.vcb"},
        LookupCase{"capitals before another case that sorts first",
                   {"caf\xC3\xA9.VCB", "caf\x82.Vcb"},
                   "caf\x82",
                   "caf\xC3\xA9.VCB"},
        LookupCase{"another case of the bytes' suffix", {"caf\x82.Vcb"}, "caf\x82", "caf\x82.Vcb"},
        LookupCase{"capitals of the bytes before another case of UTF-8",
                   {"caf\xC3\xA9.Vcb", "caf\x82.VCB"},
                   "caf\x82",
                   "caf\x82.VCB"},
        LookupCase{"a new name is UTF-8", {"caf\xC3\xA9s.vcb"}, "caf\x82", "caf\xC3\xA9.vcb"},
        LookupCase{"nothing there", {"other.vcb", "verbs.txt"}, "verbs", "verbs.vcb"},
        LookupCase{"a longer name is another list", {"verbs2.VCB"}, "verbs", "verbs.vcb"}));

// A name given by bytes that were never typed is looked for as those bytes.
TEST(ListFileByBytesTest, BytesThatWereNeverTypedAreTheirOwnSpelling) {
  // Never used by name, but it must live through the test, since the first check needs a directory
  // without a matching list.
  const ScratchDirectory directory;
  EXPECT_EQ(listFileNamedByBytes("c\xC5\x93ur"), "c\xC5\x93ur.vcb");
  ScratchDirectory::writeFile("c\xC5\x93ur.VCB", "");
  EXPECT_EQ(listFileNamedByBytes("c\xC5\x93ur"), "c\xC5\x93ur.VCB");
}

}  // namespace
}  // namespace lexibox
