// SPDX-License-Identifier: MIT
#include "actions/list_file_lookup.h"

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
  // Created in this order as empty files; the expected one need not come first, so creation order
  // cannot pass for lookup order.
  std::vector<std::string> files;
  std::string typed;
  NameEncoding encoding;
  // Also set when nothing matches: the lookup then still answers with the UTF-8 name and
  // lower-case suffix, so a result is no proof that the file exists.
  std::string opens;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing parameter
// instead of its raw bytes.
void PrintTo(const LookupCase& c, std::ostream* out) {
  *out << c.what;
}

class ListFileLookupTest : public ::testing::TestWithParam<LookupCase> {
 protected:
  ScratchDirectory directory;
};

TEST_P(ListFileLookupTest, OpensTheFirstThatExists) {
  const LookupCase& c = GetParam();
  for (const std::string& name : c.files) ScratchDirectory::writeFile(name, "");
  EXPECT_EQ(listFileToOpen(c.typed, c.encoding), c.opens);
}

constexpr NameEncoding UTF8 = NameEncoding::UTF8;
constexpr NameEncoding BYTES = NameEncoding::BYTES;

// Suffix case outranks spelling: ".vcb" is tried as UTF-8 and then as typed bytes, next ".VCB",
// and only then any other case in byte order. So "verbs.Vcb" beats "verbs.vCB" because 'V' (0x56)
// sorts before 'v' (0x76), yet "caf\xC3\xA9.VCB" beats "caf\x82.Vcb" although 0x82 sorts before
// 0xC3.
INSTANTIATE_TEST_SUITE_P(
    Order, ListFileLookupTest,
    ::testing::Values(
        LookupCase{
            "lower-case suffix first", {"verbs.vcb", "verbs.VCB"}, "verbs", UTF8, "verbs.vcb"},
        LookupCase{"capitals next", {"VERBS.VCB", "VERBS.Vcb"}, "VERBS", UTF8, "VERBS.VCB"},
        LookupCase{
            "then any case, first sorted", {"verbs.vCB", "verbs.Vcb"}, "verbs", UTF8, "verbs.Vcb"},
        LookupCase{
            "the name's case is the file system's", {"VERBS.VCB"}, "verbs", UTF8, "verbs.vcb"},
        LookupCase{
            "UTF-8 name", {"caf\xC3\xA9.vcb", "caf\x82.vcb"}, "caf\x82", UTF8, "caf\xC3\xA9.vcb"},
        LookupCase{"code page 437 bytes next",
                   {"caf\x82.vcb", "caf\xC3\xA9.VCB"},
                   "caf\x82",
                   UTF8,
                   "caf\x82.vcb"},
        LookupCase{"capitals before another case that sorts first",
                   {"caf\xC3\xA9.VCB", "caf\x82.Vcb"},
                   "caf\x82",
                   UTF8,
                   "caf\xC3\xA9.VCB"},
        LookupCase{
            "another case of the bytes' suffix", {"caf\x82.Vcb"}, "caf\x82", UTF8, "caf\x82.Vcb"},
        LookupCase{"bytes under another locale",
                   {"caf\xC3\xA9.vcb", "caf\x82.vcb"},
                   "caf\x82",
                   BYTES,
                   "caf\x82.vcb"},
        LookupCase{"nothing there", {"other.vcb", "verbs.txt"}, "verbs", UTF8, "verbs.vcb"},
        LookupCase{"a longer name is another list", {"verbs2.VCB"}, "verbs", UTF8, "verbs.vcb"}));

}  // namespace
}  // namespace lexibox
