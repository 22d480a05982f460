// SPDX-License-Identifier: MIT
// A list named on the command line: loaded before the menu shows, as Open
// loads it but without the listing or the question, and each way it fails
// leaving the menu with no list, as a failed Open does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/pty/file_bytes.h"
#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"
#include "support/scratch_directory.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;

// Starts the real program with a list's name among its arguments and drives it through a
// pseudo-terminal. The list files are written to a scratch directory before the session starts,
// since the program loads the list before its first menu. Successful loads are proved by the name
// in the menu and by a quiz on the list's single pair; failed ones by an error report, then a menu
// from which no quiz can start.
const std::string ONE_PAIR = "Some verbs\r\n\"aller\",\"to go\"\r\n";

// Asks the one pair of ONE_PAIR and answers it right.
testing::AssertionResult quizzesTheOnePair(PtySession& session) {
  // Row 6 is waited for first, so the question is already drawn when row 1 is read without
  // waiting.
  session.type("q\r");
  if (auto asked = session.waitForRow(6, "Definition: to go"); !asked) return asked;
  if (session.rowText(1) != "Comment: Some verbs") {
    return testing::AssertionFailure() << session.describe();
  }
  return answerLastWordAndFinish(session, "aller");
}

struct LoadCase {
  const char* name;
  // Written before the program starts; its suffix is spelled out even where the argument leaves it
  // off.
  std::string file;                    // the list file there
  std::vector<std::string> arguments;  // after the program's name
  std::string shown;                   // the menu's name
};

class StartListTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(StartListTest, IsInMemoryWhenTheMenuFirstShows) {
  const LoadCase& example = GetParam();
  // Declared before the session, so it is destroyed after it and the directory outlasts the
  // program.
  const test_support::ScratchDirectory scratch(test_support::ScratchDirectory::Entered::No);
  writeBytes(fs::path(scratch.path()) / example.file, ONE_PAIR);
  PtySession session(startedIn(scratch.path(), example.arguments));
  ASSERT_TRUE(waitForMenu(session, example.shown)) << session.describe();
  ASSERT_TRUE(quizzesTheOnePair(session));
  // Return leaves the finished quiz; the menu must still name the list afterwards.
  session.type("\r");
  ASSERT_TRUE(waitForMenu(session, example.shown));
  session.type("e\r");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 0);
}

// The literals are split after \xA7 because a hex escape takes in every hex digit that follows,
// and the "a" of "ais" is one. That name has 8 characters but 9 bytes, so it fits a limit of 8
// only when characters are counted.
INSTANTIATE_TEST_SUITE_P(
    Names, StartListTest,
    ::testing::Values(
        LoadCase{"letters_beyond_ascii",
                 "fran\xC3\xA7"
                 "ais.vcb",
                 {"fran\xC3\xA7"
                  "ais"},
                 "fran\xC3\xA7"
                 "ais.vcb"},
        LoadCase{"suffix_given_in_capitals", "verbs.vcb", {"verbs.VCB"}, "verbs.vcb"},
        LoadCase{"command_name_with_its_suffix", "export.vcb", {"export.vcb"}, "export.vcb"},
        LoadCase{"options_before_and_after", "verbs.vcb", {"-q", "verbs", "--quiet"}, "verbs.vcb"},
        LoadCase{"dash_name_after_end_of_options", "-q.vcb", {"--", "-q"}, "-q.vcb"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StartListDirectoryTest, ListIsLookedForInTheDirectoryOfLists) {
  const test_support::ScratchDirectory scratch(test_support::ScratchDirectory::Entered::No);
  fs::create_directory(fs::path(scratch.path()) / "lists");
  // The list exists only under "lists", so it loads only if -C took effect.
  writeBytes(fs::path(scratch.path()) / "lists" / "verbs.vcb", ONE_PAIR);
  PtySession session(startedIn(scratch.path(), {"-C", "lists", "verbs"}));
  ASSERT_TRUE(waitForMenu(session, "verbs.vcb")) << session.describe();
  ASSERT_TRUE(quizzesTheOnePair(session));
}

TEST(StartListFailureTest, ReportsAndShowsTheMenuWithNoList) {
  const test_support::ScratchDirectory scratch(test_support::ScratchDirectory::Entered::No);
  writeBytes(fs::path(scratch.path()) / "broken.vcb", "comment\r\n\"no end\r\n");
  // The contents are valid here; only the nine-letter name, one over the limit, can make this load
  // fail.
  writeBytes(fs::path(scratch.path()) / "ninechars.vcb", ONE_PAIR);
  for (const std::string named : {"missing", "broken", "ninechars"}) {
    PtySession session(startedIn(scratch.path(), {named}));
    ASSERT_TRUE(reportsFileErrorAndReturns(session)) << named << "\n" << session.describe();
    ASSERT_TRUE(waitForMenu(session)) << named;
    // Asking for a quiz shows that nothing stayed in memory, not merely that the menu names no
    // list.
    session.type("q\r");
    ASSERT_TRUE(session.waitForRow(1, "You need to create or open a file first.")) << named;
    session.type("e\r");
    ASSERT_TRUE(session.waitForExit());
    // A failed load does not alter the exit status: leaving through the menu still gives 0.
    EXPECT_EQ(session.exitCode(), 0);
  }
}

}  // namespace
}  // namespace lexibox::e2e
