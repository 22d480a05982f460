// SPDX-License-Identifier: MIT
// The program started with -C: its lists are listed, opened and saved in the
// directory named, not in the one it was started from.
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

const std::string AGAIN_PROMPT = "Type C to see the list again, or anything else to proceed:";
const std::string NAME_PROMPT = "File to load (8 characters max, leave off .VCB):";
// The first line is the list's comment and each later line one quoted pair, all ended by CR LF.
const std::string LIST_BYTES = "Some verbs\r\n\"aller\",\"to go\"\r\n";
// What createListFromMenu saves.
const std::string NEW_LIST_BYTES =
    "a new comment\r\n\"souris\",\"mouse\"\r\n\"oiseau\",\"bird\"\r\n";

// One session goes through listing, opening and saving in turn, since each of the three has to
// find the directory for itself.
TEST(DirectoryOptionTest, ListsAreListedOpenedAndSavedInTheDirectoryNamed) {
  const test_support::ScratchDirectory scratch;
  const fs::path lists = fs::path(scratch.path()) / "lists";
  fs::create_directory(lists);
  writeBytes(lists / "verbs.vcb", LIST_BYTES);
  // The same bytes under another name: a listing of the starting directory would show here.vcb in
  // place of verbs.vcb.
  writeBytes(fs::path(scratch.path()) / "here.vcb", LIST_BYTES);  // where it was started
  PtySession session(startedIn(scratch.path(), {"-C", "lists"}));

  ASSERT_TRUE(waitForMenu(session));
  session.type("o\r\r");
  ASSERT_TRUE(session.waitForRow(5, AGAIN_PROMPT));
  // Rows 2 to 4, down to the prompt on row 5, are compared whole, so a second file name in the
  // listing fails the test.
  EXPECT_TRUE(rowsAre(session, 2, {"", "verbs.vcb", ""})) << session.describe();
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(7, NAME_PROMPT));
  session.type("verbs\ry\r");
  ASSERT_TRUE(waitForMenu(session, "verbs.vcb"));

  ASSERT_TRUE(createListFromMenu(session, "saved"));
  ASSERT_TRUE(waitForMenu(session, "saved.vcb"));
  EXPECT_EQ(readBytes(lists / "saved.vcb"), NEW_LIST_BYTES);
  // A save that ignored the option would land here, beside here.vcb.
  EXPECT_FALSE(fs::exists(fs::path(scratch.path()) / "saved.vcb"));
  session.type("e\r");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 0);
}

// Nothing is typed in this test: the program has to end by itself before any menu.
TEST(DirectoryOptionTest, NameThatIsNoDirectoryIsAUsageError) {
  const test_support::ScratchDirectory scratch;
  writeBytes(fs::path(scratch.path()) / "notes.txt", "not a directory");
  // One name exists but is a plain file, the other does not exist. The loop variable is a
  // std::string so that the expected message can be joined with +.
  for (const std::string named : {"notes.txt", "missing"}) {
    PtySession session(startedIn(scratch.path(), {"--directory", named}));
    ASSERT_TRUE(session.waitForExit()) << named;
    EXPECT_EQ(session.exitCode(), 2) << named;
    EXPECT_TRUE(
        session.rowText(1).starts_with("lexibox: option '--directory' names '" + named + "'"))
        << session.describe();
    EXPECT_EQ(session.rowText(2), "Try 'lexibox --help' for more information.");
  }
}

}  // namespace
}  // namespace lexibox::e2e
