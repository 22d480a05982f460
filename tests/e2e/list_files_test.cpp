// SPDX-License-Identifier: MIT
// List files as the real program meets them on a real file system: files too
// large to be lists, files that grow while they are read, symbolic links,
// the previous version a save keeps, and names in UTF-8 under every locale,
// in code page 437 bytes or with the suffix in capitals.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

#include "support/pty/file_bytes.h"
#include "support/pty/menu_screen.h"
#include "support/pty/plain_run.h"
#include "support/pty/pty_session.h"
#include "support/scratch_directory.h"
#include "support/shim_environment.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;
using test_support::entriesOf;

const std::string LIST_BYTES = "x\r\n\"a\",\"b\"\r\n";
// What createListFromMenu saves.
const std::string NEW_LIST_BYTES =
    "a new comment\r\n\"souris\",\"mouse\"\r\n\"oiseau\",\"bird\"\r\n";
constexpr std::size_t MIB = std::size_t{1} << 20;

// Makes `path` `size` bytes long, the list at its end and a hole before it.
testing::AssertionResult makeSparseList(const fs::path& path, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return testing::AssertionFailure() << "cannot create " << path;
  const auto at = static_cast<off_t>(size - LIST_BYTES.size());
  const bool written = ::ftruncate(fd, static_cast<off_t>(size)) == 0 &&
                       ::pwrite(fd, LIST_BYTES.data(), LIST_BYTES.size(), at) ==
                           static_cast<ssize_t>(LIST_BYTES.size());
  ::close(fd);
  if (!written) return testing::AssertionFailure() << "cannot write " << path;
  return testing::AssertionSuccess();
}

// From the menu to the name prompt, then the name typed.
testing::AssertionResult typeNameToOpen(PtySession& session, const std::string& name) {
  if (auto menu = waitForMenu(session); !menu) return menu;
  session.type("o\r");
  if (auto r = session.waitForRow(1, "Press Return to see a directory of quizzes:"); !r) return r;
  session.type("\r\r");
  if (auto r = session.waitUntil(
          "the name prompt",
          [&] {
            return session.rowText(session.terminal().cursor().row).starts_with("File to load");
          });
      !r) {
    return r;
  }
  session.type(name + "\r");
  return testing::AssertionSuccess();
}

// From the menu to the listing of "O": true when its rows from row 3 on are
// `rows`; then the name typed and the list loaded, its comment `comment`.
testing::AssertionResult listAndOpen(PtySession& session, const std::vector<std::string>& rows,
                                     std::string_view name, std::string_view comment) {
  if (auto menu = waitForMenu(session); !menu) return menu;
  session.type("o\r");
  if (auto r = session.waitForRow(1, "Press Return to see a directory of quizzes:"); !r) return r;
  session.type("\r");
  const int promptRow = 3 + static_cast<int>(rows.size()) + 1;
  if (auto r = session.waitForRowContaining(promptRow, "Type C to see the list again"); !r)
    return r;
  if (!rowsAre(session, 3, rows)) return testing::AssertionFailure() << session.describe();
  session.type("\r");
  if (auto r = session.waitForRowContaining(promptRow + 2, "File to load"); !r) return r;
  session.type(std::string(name) + "\r");
  if (auto r = session.waitForRow(promptRow + 5, "=====> " + std::string(comment)); !r) return r;
  session.type("y\r");
  return waitForMenu(session, std::string(name) + ".vcb");
}

TEST(HugeListFileTest, TenGigabyteSparseFileIsAnError) {
  PtySession session;
  ASSERT_TRUE(makeSparseList(session.directory() / "huge.vcb", std::size_t{10} << 30));
  ASSERT_TRUE(typeNameToOpen(session, "huge"));
  EXPECT_TRUE(reportsFileErrorAndReturns(session));
}

// The file, a hole below the bound when it is opened, grows to 10 GB with a
// list at its end as the name is typed: the read stops at the bound. (Were it
// to read the hole to its end before the file grows, it would find no data:
// an error too.)
TEST(HugeListFileTest, FileGrowingWhileReadIsAnError) {
  PtySession session;
  const fs::path path = session.directory() / "grow.vcb";
  session.writeFile("grow.vcb", "");
  fs::resize_file(path, 60 * MIB);
  ASSERT_TRUE(typeNameToOpen(session, "grow"));
  ASSERT_TRUE(makeSparseList(path, std::size_t{10} << 30));
  EXPECT_TRUE(reportsFileErrorAndReturns(session));
}

TEST(SavedListFileTest, SaveThroughALinkKeepsTheLinkAndReplacesItsTarget) {
  PtySession session;
  fs::create_directory(session.directory() / "shelf");
  session.writeFile("shelf/real.vcb", LIST_BYTES);
  fs::create_symlink("shelf/real.vcb", session.directory() / "linked.vcb");
  ASSERT_TRUE(createListFromMenu(session, "linked"));
  ASSERT_TRUE(waitForMenu(session, "linked.vcb"));
  EXPECT_TRUE(fs::is_symlink(session.directory() / "linked.vcb"));
  EXPECT_EQ(fs::read_symlink(session.directory() / "linked.vcb"), "shelf/real.vcb");
  EXPECT_EQ(session.readFile("shelf/real.vcb"), NEW_LIST_BYTES);
  EXPECT_EQ(session.readFile("shelf/real.vcb~"), LIST_BYTES);
}

TEST(SavedListFileTest, SaveThroughADanglingLinkIsAnError) {
  PtySession session;
  fs::create_symlink("nowhere/real.vcb", session.directory() / "linked.vcb");
  ASSERT_TRUE(createListFromMenu(session, "linked"));
  EXPECT_TRUE(saveFailsAndIsGivenUp(session));
  EXPECT_TRUE(fs::is_symlink(session.directory() / "linked.vcb"));
  EXPECT_FALSE(fs::exists(session.directory() / "nowhere"));
}

// Re-creating a list under its name keeps the list it replaces.
TEST(SavedListFileTest, RecreatingAListKeepsTheOldOneWithATilde) {
  PtySession session;
  session.writeFile("french.vcb", LIST_BYTES);
  ASSERT_TRUE(createListFromMenu(session, "french"));
  ASSERT_TRUE(waitForMenu(session, "french.vcb"));
  EXPECT_EQ(session.readFile("french.vcb"), NEW_LIST_BYTES);
  EXPECT_EQ(session.readFile("french.vcb~"), LIST_BYTES);
}

// The learner's week: a 32-word list, then a one-word list under the same
// name twice. The 32 words are kept as the numbered version 1, and the
// listing shows only the list.
TEST(SavedListFileTest, RecreatingAListTwiceKeepsTheFirstAsANumberedVersion) {
  PtySession session;
  std::string words;
  for (int i = 1; i <= 32; ++i) words += "mot" + std::to_string(i) + "\rword\r";
  ASSERT_TRUE(createListFromMenu(session, "fran\u00e7ais", words));
  ASSERT_TRUE(waitForMenu(session, "fran\u00e7ais.vcb"));
  const std::string list =
      "fran\xC3\xA7"
      "ais.vcb";
  const std::string first = session.readFile(list);
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(createListFromMenu(session, "fran\u00e7ais", "chat\rcat\r"));
    ASSERT_TRUE(waitForMenu(session, "fran\u00e7ais.vcb"));
  }
  EXPECT_EQ(entriesOf(session.directory()),
            (std::set<std::string>{list, list + "~", list + ".~1~"}));
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 33) << first;
  EXPECT_EQ(session.readFile(list + ".~1~"), first);
  const std::string one = "a new comment\r\n\"chat\",\"cat\"\r\n";
  EXPECT_EQ(session.readFile(list + "~"), one);
  EXPECT_EQ(session.readFile(list), one);
  SessionOptions options;
  options.directory = session.directory();
  PtySession again(options);
  EXPECT_TRUE(listAndOpen(again, {"fran\u00e7ais.vcb"}, "fran\u00e7ais", "a new comment"));
}

// Two saves of other lists under one name at once, over and over: each
// succeeds, and what is left is the list, NAME~ and at most nine numbered
// versions, each a whole list, and nothing else.
TEST(SavedListFileTest, ConcurrentSavesEachKeepTheirVersion) {
  const test_support::ScratchDirectory scratch(test_support::ScratchDirectory::Entered::No);
  const fs::path directory = scratch.path();
  writeBytes(directory / "one.txt", "chien\tdog\n");
  writeBytes(directory / "two.txt", "chat\tcat\n");
  const std::set<std::string> lists{"\r\n\"chien\",\"dog\"\r\n", "\r\n\"chat\",\"cat\"\r\n"};
  // The separator is named, so that a failure is all the runs report.
  const std::string loop =
      "for i in $(seq 30); do \"$0\" import --tsv $1 a || echo failed >&2; done";
  const PlainRunResult result = runWithoutTerminal(
      {"/bin/sh", "-c",
       "sh -c '" + loop + "' \"$0\" one.txt & sh -c '" + loop + "' \"$0\" two.txt & wait",
       programUnderTest()},
      directory);
  EXPECT_EQ(result.exitCode(), 0);
  EXPECT_EQ(result.standardError, "");
  std::size_t numbered = 0;
  for (const std::string& name : entriesOf(directory)) {
    if (name.ends_with(".txt")) continue;
    EXPECT_TRUE(name == "a.vcb" || name == "a.vcb~" || name.starts_with("a.vcb.~")) << name;
    EXPECT_EQ(lists.count(readBytes(directory / name)), 1u) << name;
    if (name.starts_with("a.vcb.~")) ++numbered;
  }
  EXPECT_GE(numbered, 1u);
  EXPECT_LE(numbered, 9u);
}

// Where the system cannot say whether anyone holds a left-over temporary
// file locked (the shim makes the query fail), its age alone decides: an old
// one goes with the next save, a fresh one stays. The shim's log shows that
// the query was made and failed.
TEST(SavedListFileTest, TemporaryGoesByItsAgeAloneWhenItsLockCannotBeAsked) {
  const test_support::ScratchDirectory scratch(test_support::ScratchDirectory::Entered::No);
  const fs::path directory = fs::path(scratch.path()) / "d";
  const fs::path log = fs::path(scratch.path()) / "log";
  fs::create_directory(directory);
  writeBytes(directory / "in.txt", "chien\tdog\n");
  const std::string old = ".a.vcb.1.oldOne.tmp";
  const std::string fresh = ".a.vcb.2.fresh1.tmp";
  writeBytes(directory / old, "left");
  writeBytes(directory / fresh, "left");
  fs::last_write_time(directory / old, fs::file_time_type::clock::now() - std::chrono::minutes(10));
  const std::string line = test_support::shellAssignments(test_support::shimEnvironment(
                               LEXIBOX_FS_SHIM, directory, log, "fcntl:1:EIO")) +
                           "exec \"$0\" import in.txt a";
  const PlainRunResult result =
      runWithoutTerminal({"/bin/sh", "-c", line, programUnderTest()}, directory);
  EXPECT_EQ(result.exitCode(), 0) << result.standardError;
  EXPECT_EQ(entriesOf(directory), (std::set<std::string>{"a.vcb", fresh, "in.txt"}));
  const std::string calls = readBytes(log);
  const std::string query = "fcntl\t" + (directory / old).string() + "\t" +
                            std::to_string(F_OFD_GETLK) + "\t-1\t" + std::to_string(EIO);
  EXPECT_NE(calls.find(query), std::string::npos) << calls;
}

// The typed café (code page 437 on the screen) is café in UTF-8 on disk.
TEST(ListFileNameTest, ListSavedAsCafeIsCafeOnDisk) {
  PtySession session;
  ASSERT_TRUE(createListFromMenu(session, "caf\u00e9"));
  ASSERT_TRUE(waitForMenu(session, "caf\u00e9.vcb"));
  const std::set<std::string> expected{"caf\xC3\xA9.vcb"};
  EXPECT_EQ(entriesOf(session.directory()), expected);
  EXPECT_EQ(session.readFile("caf\xC3\xA9.vcb"), NEW_LIST_BYTES);
}

// Files named by other programs: é.vcb in UTF-8, and VERBS.VCB from an older
// system, are listed as they are named and open by their typed names.
TEST(ListFileNameTest, UtfEightAndCapitalNamesAreListedAndOpen) {
  PtySession session;
  session.writeFile("\xC3\xA9.vcb", "accent\r\n\"a\",\"b\"\r\n");
  session.writeFile("VERBS.VCB", "capitals\r\n\"a\",\"b\"\r\n");
  ASSERT_TRUE(waitForMenu(session));
  session.type("o\r");
  ASSERT_TRUE(session.waitForRow(1, "Press Return to see a directory of quizzes:"));
  session.type("\r");
  ASSERT_TRUE(session.waitForRowContaining(6, "Type C to see the list again"));
  EXPECT_TRUE(rowsAre(session, 3, {"VERBS.VCB", "\u00e9.vcb"})) << session.describe();
  session.type("\r");
  ASSERT_TRUE(session.waitForRowContaining(8, "File to load"));
  session.type("\u00e9\r");
  ASSERT_TRUE(session.waitForRow(11, "=====> accent"));
  session.type("y\r");
  ASSERT_TRUE(waitForMenu(session, "\u00e9.vcb"));

  PtySession again;
  again.writeFile("VERBS.VCB", "capitals\r\n\"a\",\"b\"\r\n");
  EXPECT_TRUE(openListFromMenu(again, "VERBS", "capitals"));
}

// A list saved under a UTF-8 locale opens under C, and one saved under C
// opens under C.UTF-8: each is its name in UTF-8 on disk, whatever the
// locale, and the listing shows its letters under both.
TEST(ListFileNameTest, ListSavedUnderOneLocaleOpensUnderTheOther) {
  const test_support::ScratchDirectory scratch(test_support::ScratchDirectory::Entered::No);
  const fs::path directory = scratch.path();
  struct Way {
    std::string savedUnder;
    std::string openedUnder;
    std::string name;  // typed as UTF-8, as the terminal sends it
    std::vector<std::string> listed;
  };
  for (const Way& way :
       {Way{"C.UTF-8", "C", "fran\u00e7ais", {"fran\u00e7ais.vcb"}},
        Way{"C", "C.UTF-8", "gar\u00e7on", {"fran\u00e7ais.vcb", "gar\u00e7on.vcb"}}}) {
    SessionOptions options;
    options.directory = directory;
    {
      options.lang = way.savedUnder;
      PtySession saving(options);
      ASSERT_TRUE(createListFromMenu(saving, way.name));
      ASSERT_TRUE(waitForMenu(saving, way.name + ".vcb"));
    }
    options.lang = way.openedUnder;
    PtySession opening(options);
    EXPECT_TRUE(listAndOpen(opening, way.listed, way.name, "a new comment")) << way.openedUnder;
  }
  EXPECT_EQ(entriesOf(directory), (std::set<std::string>{"fran\xC3\xA7"
                                                         "ais.vcb",
                                                         "gar\xC3\xA7on.vcb"}));
}

// A list whose file is the typed bytes (saved so under C by an earlier
// version) opens under C.UTF-8, and a save under its name replaces that file
// instead of making a second one in UTF-8.
TEST(ListFileNameTest, SaveOverATypedBytesNameKeepsItsSpelling) {
  PtySession session;
  const std::string bytesName =
      "fran\x87"
      "ais.vcb";
  session.writeFile(bytesName, LIST_BYTES);
  ASSERT_TRUE(listAndOpen(session, {"fran\u00e7ais.vcb"}, "fran\u00e7ais", "x"));
  ASSERT_TRUE(createListFromMenu(session, "fran\u00e7ais"));
  ASSERT_TRUE(waitForMenu(session, "fran\u00e7ais.vcb"));
  EXPECT_EQ(entriesOf(session.directory()), (std::set<std::string>{bytesName, bytesName + "~"}));
  EXPECT_EQ(session.readFile(bytesName), NEW_LIST_BYTES);
  EXPECT_EQ(session.readFile(bytesName + "~"), LIST_BYTES);
}

}  // namespace
}  // namespace lexibox::e2e
