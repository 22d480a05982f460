// SPDX-License-Identifier: MIT
// The numbered versions NAME.~N~ that saves keep of the lists NAME~ held.
#include "lists/numbered_versions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lists/list_writer.h"
#include "lists/save_target.h"
#include "support/scratch_directory.h"
#include "support/without_root.h"

namespace lexibox {
namespace {

using test_support::ScratchDirectory;

std::string listBytes(int number) {
  return "list " + std::to_string(number) + "\r\n\"a\",\"b\"\r\n";
}

class NumberedVersionsTest : public ::testing::Test {
 protected:
  static void save(const std::string& bytes) { replaceFileContents("mots.vcb", bytes); }

  ScratchDirectory directory;
};

// Twelve saves of twelve lists: the last two are the list and NAME~, and the
// nine before them the numbered versions 2 to 10; the first is gone.
TEST_F(NumberedVersionsTest, TwelveSavesLeaveTheNineNewestVersions) {
  for (int i = 1; i <= 12; ++i) save(listBytes(i));
  std::vector<std::string> expected{"mots.vcb", "mots.vcb~"};
  for (int i = 2; i <= 10; ++i) expected.push_back("mots.vcb.~" + std::to_string(i) + "~");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ScratchDirectory::entries(), expected);
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb"), listBytes(12));
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb~"), listBytes(11));
  for (int i = 2; i <= 10; ++i)
    EXPECT_EQ(ScratchDirectory::readFile("mots.vcb.~" + std::to_string(i) + "~"), listBytes(i));
}

// A 32-word list, then a one-word list twice: the 32 words are kept as
// version 1; a list NAME~ holds already (same bytes) makes no version.
TEST_F(NumberedVersionsTest, OnlyAListThatDiffersBecomesAVersion) {
  std::string big = "32 words\r\n";
  for (int i = 1; i <= 32; ++i) big += "\"w" + std::to_string(i) + "\",\"d\"\r\n";
  const std::string one = listBytes(1);
  for (const std::string& bytes : {big, one, one, one}) save(bytes);
  EXPECT_EQ(ScratchDirectory::entries(),
            (std::vector<std::string>{"mots.vcb", "mots.vcb.~1~", "mots.vcb~"}));
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb.~1~"), big);
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb~"), one);
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb"), one);
  // NAME~ and the list of the same size but other bytes: another list.
  save(listBytes(2));
  save(listBytes(3));
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb.~2~"), one);
}

// The next number is one past the highest there, gaps and all; names that
// only look like versions (a leading zero, no digits, another list's) are
// neither counted nor removed.
TEST_F(NumberedVersionsTest, NumbersGoOnFromTheHighestAndOtherNamesStay) {
  const std::vector<std::string> others{"mots.vcb.~01~",  "mots.vcb.~x~", "mots.vcb.~~",
                                        "autre.vcb.~40~", "mots.vcb.~12", "mots.vcb.~9999999999~"};
  for (const std::string& name : others) ScratchDirectory::writeFile(name, "other");
  for (const int number : {3, 7}) {
    ScratchDirectory::writeFile("mots.vcb.~" + std::to_string(number) + "~", listBytes(number));
  }
  save(listBytes(20));
  save(listBytes(21));
  save(listBytes(22));
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb.~8~"), listBytes(20));
  EXPECT_EQ(numberedVersions(SaveTarget::resolve("mots.vcb")),
            (std::vector<unsigned long>{3, 7, 8}));
  for (int i = 23; i <= 32; ++i) save(listBytes(i));
  EXPECT_EQ(numberedVersions(SaveTarget::resolve("mots.vcb")),
            (std::vector<unsigned long>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
  for (const std::string& name : others) EXPECT_EQ(ScratchDirectory::readFile(name), "other");
}

// A number in use that the save did not see, as when a concurrent save took
// it (here the directory cannot be listed, so every number looks free), is
// passed over for the next free one, and the version there stays.
TEST_F(NumberedVersionsTest, ANumberInUseIsPassedOverForTheNext) {
  if (test_support::rerunWithoutRoot()) return;
  save(listBytes(1));
  save(listBytes(2));
  ScratchDirectory::writeFile("mots.vcb.~1~", "taken 1");
  ScratchDirectory::writeFile("mots.vcb.~2~", "taken 2");
  ASSERT_EQ(::chmod(".", 0300), 0);
  save(listBytes(3));
  ASSERT_EQ(::chmod(".", 0700), 0);
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb.~1~"), "taken 1");
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb.~2~"), "taken 2");
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb.~3~"), listBytes(1));
  EXPECT_EQ(ScratchDirectory::readFile("mots.vcb~"), listBytes(2));
}

// What a save would remove is known before it starts, for the refusal in a
// shared directory: nothing while fewer than nine are kept or NAME~ holds
// the list's bytes, else the oldest.
TEST_F(NumberedVersionsTest, TheVersionsASaveWouldRemoveAreKnownBeforeIt) {
  for (int i = 1; i <= 10; ++i) save(listBytes(i));
  EXPECT_TRUE(numberedVersionsToRemove(SaveTarget::resolve("mots.vcb")).empty());
  save(listBytes(11));
  EXPECT_EQ(numberedVersionsToRemove(SaveTarget::resolve("mots.vcb")),
            std::vector<std::string>{"mots.vcb.~1~"});
  ScratchDirectory::writeFile("mots.vcb~", listBytes(11));
  EXPECT_TRUE(numberedVersionsToRemove(SaveTarget::resolve("mots.vcb")).empty());
}

}  // namespace
}  // namespace lexibox
