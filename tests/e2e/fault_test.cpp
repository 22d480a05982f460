// SPDX-License-Identifier: MIT
// The real program facing an unkind outside world: saves that cannot be
// completed, signals while the user types, and a terminal that shrinks under it.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/menu_layout.h"
#include "support/pty/file_bytes.h"
#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"
#include "support/pty/terminal_given_back.h"
#include "support/scratch_directory.h"
#include "support/small_file_system.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;
using test_support::entriesOf;
using test_support::fillUp;
using test_support::SmallFileSystem;

// Three bytes in UTF-8, so erasing one block from a row means erasing BLOCK.size() bytes, not one.
constexpr std::string_view BLOCK = "\u2591";
constexpr const char* OLD_LIST = "An older list\r\n\"chat\",\"cat\"\r\n\"chien\",\"dog\"\r\n";

// A directory of the test's own, removed at the end, as a path that the
// test's file names are joined to.
class ScratchDirectory {
 public:
  // Returned as a filesystem path so that tests can write scratch.path() / "old.vcb".
  std::filesystem::path path() const { return directory_.path(); }

 private:
  // The qualified name is needed, because inside this class the plain one means the class itself.
  // The program learns the directory from inDirectory.
  test_support::ScratchDirectory directory_{test_support::ScratchDirectory::Entered::No};
};

// The rows without the field editor's blinking block, which stands in its
// cell only half of the time.
std::vector<std::string> steadyRows(const ScreenSnapshot& screen) {
  std::vector<std::string> rows = screen.rows;
  for (std::string& row : rows) {
    for (std::size_t at = row.find(BLOCK); at != std::string::npos; at = row.find(BLOCK)) {
      row.erase(at, BLOCK.size());
    }
  }
  return rows;
}

SessionOptions inDirectory(const fs::path& directory) {
  SessionOptions options;
  options.directory = directory;
  return options;
}

// The old list is written while there is room, then the space is used up, so that the new save
// under the same name is what fails.
TEST(SaveFaultTest, FullFileSystemKeepsTheOldListAndLeavesNoTemporaryFile) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting the small tmpfs that fills up needs root";
  ScratchDirectory scratch;
  // Mounted before any file is written, since a mount hides what the directory already holds.
  // Declared after scratch, it is destroyed first, while the directory still exists.
  SmallFileSystem small(scratch.path());
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << small.failure();
  // A fatal assertion inside a helper returns only from that helper; the macro makes it end the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(writeBytes(scratch.path() / "old.vcb", OLD_LIST));
  fillUp(scratch.path() / "filler");

  PtySession session(inDirectory(scratch.path()));
  ASSERT_TRUE(createListFromMenu(session, "old"));
  ASSERT_TRUE(saveFailsAndIsGivenUp(session));
  EXPECT_EQ(readBytes(scratch.path() / "old.vcb"), OLD_LIST);
  // The whole set of names is compared, so a temporary file left by the failed save shows up as an
  // extra entry.
  EXPECT_EQ(entriesOf(scratch.path()), (std::set<std::string>{"filler", "old.vcb"}));
}

// A directory already has the name the save needs, so the list cannot be put there.
TEST(SaveFaultTest, DirectoryAsTargetIsAnErrorAndTheMenuReturns) {
  ScratchDirectory scratch;
  fs::create_directory(scratch.path() / "shelf.vcb");
  PtySession session(inDirectory(scratch.path()));
  ASSERT_TRUE(createListFromMenu(session, "shelf"));
  ASSERT_TRUE(saveFailsAndIsGivenUp(session));
  EXPECT_TRUE(fs::is_directory(scratch.path() / "shelf.vcb"));
  // A file moved into the directory instead of replacing it would be found here.
  EXPECT_TRUE(fs::is_empty(scratch.path() / "shelf.vcb"));
  EXPECT_EQ(entriesOf(scratch.path()), (std::set<std::string>{"shelf.vcb"}));
}

TEST(SaveFaultTest, UnwritableDirectoryKeepsTheOldList) {
  ScratchDirectory scratch;
  // Root writes through any permission bits, so root gets a read-only mount.
  std::optional<SmallFileSystem> small;
  // The optional stays empty for an ordinary user, and the test on it below then chooses
  // permission bits over the read-only mount.
  if (geteuid() == 0) {
    small.emplace(scratch.path());
    if (!small->mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << small->failure();
  }
  // Has to come before either way of taking write access away, or the old list could not be
  // created.
  ASSERT_NO_FATAL_FAILURE(writeBytes(scratch.path() / "old.vcb", OLD_LIST));
  if (small) {
    ASSERT_TRUE(small->makeReadOnly()) << std::strerror(errno);
  } else {
    // Read and execute remain so that the directory can still be listed and its files opened;
    // without write permission no name can be added or replaced.
    fs::permissions(scratch.path(), fs::perms::owner_read | fs::perms::owner_exec);
  }
  PtySession session(inDirectory(scratch.path()));
  ASSERT_TRUE(createListFromMenu(session, "old"));
  ASSERT_TRUE(saveFailsAndIsGivenUp(session));
  EXPECT_EQ(readBytes(scratch.path() / "old.vcb"), OLD_LIST);
  EXPECT_EQ(entriesOf(scratch.path()), (std::set<std::string>{"old.vcb"}));
}

// A list file without write permission is refused, as opening it for writing
// would be, although the directory would let it be replaced. Root ignores
// permissions, so as root the program runs as an unprivileged user.
TEST(SaveFaultTest, ReadOnlyListFileIsNotReplaced) {
  ScratchDirectory scratch;
  ASSERT_NO_FATAL_FAILURE(writeBytes(scratch.path() / "old.vcb", OLD_LIST));
  // Everyone may read the file, so the program can do so under the other user id too, and only
  // writing is denied.
  fs::permissions(scratch.path() / "old.vcb",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  SessionOptions options = inDirectory(scratch.path());
  if (geteuid() == 0) {
    // Opens the directory to the unprivileged user. Otherwise the save could fail for want of
    // directory permission, and the file's own mode would go untested.
    fs::permissions(scratch.path(), fs::perms::all);
    // setpriv changes user and group, drops the supplementary groups and then runs the program;
    // "--" ends its own options.
    options.command = {"setpriv", "--reuid=65534",   "--regid=65534", "--clear-groups",
                       "--",      programUnderTest()};
  }
  PtySession session(options);
  ASSERT_TRUE(createListFromMenu(session, "old"));
  // Not fatal, so the file and the directory are still checked when the screen differs.
  EXPECT_TRUE(saveFailsAndIsGivenUp(session));
  EXPECT_EQ(readBytes(scratch.path() / "old.vcb"), OLD_LIST);
  EXPECT_EQ(entriesOf(scratch.path()), (std::set<std::string>{"old.vcb"}));
}

// The parameter is the number of the signal to send.
class SignalWhileTypingTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalWhileTypingTest, GivesTheTerminalBack) {
  PtySession session;
  ASSERT_TRUE(session.waitForRowContaining(test_menu::PROMPT_ROW, test_menu::CHOICE_PROMPT_SHOWN));
  session.type("c\r");
  ASSERT_TRUE(session.waitForRow(5, "Vocab word 1  --Press Return on a blank line to stop."));
  // No Return follows, so the signal arrives in the middle of a word, with the field editor
  // active.
  session.type("mot");
  ASSERT_TRUE(session.waitForRowContaining(6, "Word: mot"));
  // Without this the test would prove nothing: modes that were never changed would also look
  // restored at the end.
  ASSERT_FALSE(sameModes(session.modesAtStart(), session.currentModes()))
      << "the program should have changed the terminal modes while it runs";

  session.sendSignal(GetParam());
  ASSERT_TRUE(session.waitForExit());
  EXPECT_TRUE(terminalGivenBack(session));
}

// The names become the last part of the test names, such as GivesTheTerminalBack/Term, where
// GoogleTest accepts no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileTypingTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& testCase) {
                           return std::string(testCase.param == SIGTERM ? "Term" : "Hangup");
                         });

// Where the screen stands when the terminal shrinks: the keys that lead there
// and a row that shows it has arrived.
struct ResizeCase {
  const char* name;
  const char* keys;
  int row;
  const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const ResizeCase& place, std::ostream* out) {
  *out << place.name;
}

class ShrinkAndGrowTest : public ::testing::TestWithParam<ResizeCase> {};

// The screen is recorded, the terminal made smaller and then 25 by 80, and the rows and cursor
// have to match the record again.
TEST_P(ShrinkAndGrowTest, ShowsTheSameScreenAgain) {
  const ResizeCase& place = GetParam();
  PtySession session;
  ASSERT_TRUE(session.waitForRowContaining(test_menu::PROMPT_ROW, test_menu::CHOICE_PROMPT_SHOWN));
  session.type(place.keys);
  ASSERT_TRUE(session.waitForRow(place.row, place.text));
  // Output still on its way would be missing from the snapshot, and the final comparison could
  // then never match.
  session.settle();
  const ScreenSnapshot before = session.snapshot();

  session.resize(20, 60);
  // Makes sure the shrink has reached the screen before the terminal grows again; otherwise the
  // last wait could succeed on the untouched old screen. Blocks are stripped so that a blink does
  // not count as a change.
  ASSERT_TRUE(session.waitUntil("the small terminal to show something else", [&] {
    return steadyRows(session.snapshot()) != steadyRows(before);
  }));
  session.settle();
  ASSERT_TRUE(session.running()) << session.describe();

  session.resize(25, 80);
  EXPECT_TRUE(session.waitUntil("the screen from before the shrink",
                                [&] {
                                  // Rows and cursor are taken from one snapshot, so both belong to
                                  // the same moment.
                                  const ScreenSnapshot now = session.snapshot();
                                  return steadyRows(now) == steadyRows(before) &&
                                         now.cursor == before.cursor;
                                }))
      << "before:\n"
      << before.dump();
}

// Neither case ends its text with Return, so "ab" stays at the menu prompt and "chev" in the word
// field, each with input half typed when the size changes.
INSTANTIATE_TEST_SUITE_P(Places, ShrinkAndGrowTest,
                         ::testing::Values(ResizeCase{"MenuPrompt", "ab", test_menu::PROMPT_ROW,
                                                      "Your choice ==> ab"},
                                           ResizeCase{"WordField", "c\rchev", 6, "Word: chev"}),
                         [](const ::testing::TestParamInfo<ResizeCase>& testCase) {
                           return std::string(testCase.param.name);
                         });

}  // namespace
}  // namespace lexibox::e2e
