// SPDX-License-Identifier: MIT
// Nothing the real program writes can hurt a file that is not its own list
// or the output the user named: export onto a list, saves through links to
// things that are no files, links planted by another user in a shared
// directory, a full file system.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty/file_bytes.h"
#include "support/pty/menu_screen.h"
#include "support/pty/plain_run.h"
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

// Generous: a run is killed only if it hangs; no test waits this long.
constexpr std::chrono::seconds RUN_LIMIT{60};
constexpr const char* VERBES = "Verbes\r\n\"aller\",\"to go\"\r\n\"venir\",\"to come\"\r\n";
constexpr const char* AUTRE = "Autre\r\n\"chat\",\"cat\"\r\n";
constexpr const char* IMPORT_TEXT = "chien\tdog\n";
// Two unprivileged users besides root: one plants, the other saves.
constexpr const char* PLANTER = "65533";
constexpr const char* SAVER = "65534";
// The group the two share a directory with.
constexpr const char* SHARED_GROUP = "65532";

class FileSafetyTest : public ::testing::Test {
 protected:
  // Runs a shell command line in `where` (the test's directory when empty),
  // with $0 the program.
  PlainRunResult shell(const std::string& commandLine, const fs::path& where = {}) {
    return runWithoutTerminal({"/bin/sh", "-c", commandLine, program_},
                              where.empty() ? directory_ : where, "/dev/null", RUN_LIMIT);
  }

  // The other users must be able to run the program, and the build may lie
  // in a directory only its owner may enter (a tarball unpacked under
  // mktemp -d): they run a copy in a directory of its own that all may enter.
  // A test that checks the test directory's entries is not disturbed by it.
  void letEveryUserRunTheProgram() {
    const fs::path home = programHome_.path();
    const fs::path copy = home / "lexibox";
    if (fs::exists(copy)) return;
    fs::permissions(home, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                              fs::perms::group_read | fs::perms::others_read);
    fs::copy_file(programUnderTest(), copy);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    program_ = copy.string();
  }

  void write(const std::string& name, const std::string& bytes) {
    writeBytes(directory_ / name, bytes);
  }
  std::string read(const std::string& name) { return readBytes(directory_ / name); }

  std::set<std::string> entries(const fs::path& where = {}) const {
    return entriesOf(where.empty() ? directory_ : where);
  }

  // A directory "shared" that the two users' group may write, with the
  // sticky bit (chmod 3775), in a test directory all may enter.
  fs::path groupSharedDirectory() {
    letEveryUserRunTheProgram();
    const fs::path shared = directory_ / "shared";
    fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_exec |
                                    fs::perms::others_exec | fs::perms::group_read |
                                    fs::perms::others_read);
    fs::create_directory(shared);
    EXPECT_EQ(
        shell(std::string("chgrp ") + SHARED_GROUP + " shared && chmod 3775 shared").exitCode(), 0);
    return shared;
  }

  // `command` as a shell line that runs it as `user`, in the shared group.
  static std::string asUser(const char* user, const std::string& command) {
    return std::string("umask 002; setpriv --reuid=") + user + " --regid=" + user +
           " --groups=" + SHARED_GROUP + " -- " + command;
  }

  const test_support::ScratchDirectory scratch_{test_support::ScratchDirectory::Entered::No};
  const fs::path directory_ = scratch_.path();
  const test_support::ScratchDirectory programHome_{test_support::ScratchDirectory::Entered::No};
  std::string program_ = programUnderTest();
};

// One line on standard error, ending with `reason`.
void expectOneLineEndingWith(const PlainRunResult& result, const std::string& reason) {
  EXPECT_EQ(result.exitCode(), 1) << result.standardError;
  const std::string& error = result.standardError;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  EXPECT_TRUE(error.ends_with(reason + "\n")) << error;
}

// --- export writes text, never over a list ---

// Every name a list or a kept version of one has or could have, existing or
// not, in any case, reached directly, through a link or as a hard link.
TEST_F(FileSafetyTest, ExportOntoAListIsRefusedAndEveryListStaysWhole) {
  struct Case {
    const char* output;
    std::string reason;
  };
  const std::string rule = "; export writes text, not a list: write it to a name such as ";
  const std::string named = "has the name of a list file" + rule;
  const std::string itself = "is the list being exported" + rule + "verbes.txt";
  const std::vector<Case> cases{
      {.output = "verbes.vcb", .reason = itself},
      {.output = "text.txt", .reason = itself},
      {.output = "hard.txt", .reason = itself},
      {.output = "autre.vcb", .reason = named + "autre.txt"},
      {.output = "AUTRE.VCB", .reason = named + "AUTRE.txt"},
      {.output = "new.vcb", .reason = named + "new.txt"},
      {.output = "sub/New.Vcb", .reason = named + "sub/New.txt"},
      {.output = "verbes.vcb~", .reason = named + "verbes.txt"},
      {.output = "VERBES.VCB~", .reason = named + "VERBES.txt"},
      {.output = "verbes.vcb.~1~", .reason = named + "verbes.txt"},
      {.output = "verbes.VCB.~12~", .reason = named + "verbes.txt"},
      {.output = "autre-text", .reason = named + "autre.txt"},
      {.output = "kept-text", .reason = named + "verbes.txt"},
      {.output = "numbered-text", .reason = named + "verbes.txt"},
      {.output = "copy.txt",
       .reason = "is the list file autre.vcb under another name" + rule + "verbes.txt"},
      {.output = "sub/old.txt",
       .reason = "is the list file verbes.vcb~ under another name" + rule + "sub/verbes.txt"},
  };
  write("verbes.vcb", VERBES);
  write("verbes.vcb~", AUTRE);
  write("verbes.vcb.~1~", AUTRE);
  write("autre.vcb", AUTRE);
  write("AUTRE.VCB", AUTRE);
  fs::create_directory(directory_ / "sub");
  fs::create_symlink("verbes.vcb", directory_ / "text.txt");
  fs::create_hard_link(directory_ / "verbes.vcb", directory_ / "hard.txt");
  fs::create_symlink("autre.vcb", directory_ / "autre-text");
  fs::create_symlink("verbes.vcb~", directory_ / "kept-text");
  fs::create_symlink("verbes.vcb.~1~", directory_ / "numbered-text");
  fs::create_hard_link(directory_ / "autre.vcb", directory_ / "copy.txt");
  fs::create_hard_link(directory_ / "verbes.vcb~", directory_ / "sub/old.txt");
  const std::set<std::string> before = entries();
  const std::set<std::string> beforeBelow = entries(directory_ / "sub");
  for (const Case& each : cases) {
    SCOPED_TRACE(each.output);
    const PlainRunResult result = shell("\"$0\" export verbes " + std::string(each.output));
    expectOneLineEndingWith(result, std::string(each.output) + ": " + each.reason);
    EXPECT_EQ(read("verbes.vcb"), VERBES);
    for (const char* other : {"verbes.vcb~", "verbes.vcb.~1~", "autre.vcb", "AUTRE.VCB"})
      EXPECT_EQ(read(other), AUTRE) << other;
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(entries(directory_ / "sub"), beforeBelow);
  }
}

TEST_F(FileSafetyTest, ExportReplacesAnOrdinaryOutputWholeAndLeavesNothingBeside) {
  write("verbes.vcb", VERBES);
  write("out.txt", "precious\n");
  const PlainRunResult shown = shell("\"$0\" export verbes -");
  ASSERT_EQ(shown.exitCode(), 0) << shown.standardError;
  const PlainRunResult result = shell("\"$0\" export verbes out.txt");
  EXPECT_EQ(result.exitCode(), 0) << result.standardError;
  EXPECT_EQ(read("out.txt"), shown.standardOutput);
  EXPECT_NE(shown.standardOutput.find("venir\tto come\n"), std::string::npos);
  EXPECT_EQ(entries(), (std::set<std::string>{"out.txt", "verbes.vcb"}));
}

TEST_F(FileSafetyTest, ExportToAFullFileSystemKeepsTheOldOutputWhole) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting the small tmpfs that fills up needs root";
  const SmallFileSystem small(directory_);
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << small.failure();
  write("verbes.vcb", VERBES);
  write("out.txt", "precious\n");
  fillUp(directory_ / "filler");
  const PlainRunResult result = shell("\"$0\" export verbes out.txt");
  expectOneLineEndingWith(result, "out.txt: cannot be written: No space left on device");
  EXPECT_EQ(read("out.txt"), "precious\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"filler", "out.txt", "verbes.vcb"}));
}

// --- saves replace regular files only ---

// Import and export through a link to a FIFO or a device fail with the
// reason, and the node, the link and the directory stay as they were.
TEST_F(FileSafetyTest, SavesThroughLinksToNodesThatAreNoFilesAreRefused) {
  struct Node {
    const char* name;
    mode_t type;
  };
  std::vector<Node> nodes{{.name = "pipe", .type = S_IFIFO}};
  if (::geteuid() == 0) nodes.push_back({.name = "zero", .type = S_IFCHR});
  fs::create_directory(directory_ / "d");
  write("verbes.vcb", VERBES);
  write("in.txt", IMPORT_TEXT);
  for (const Node& node : nodes) {
    const fs::path path = directory_ / "d" / node.name;
    ASSERT_EQ(::mknod(path.c_str(), node.type | 0666, node.type == S_IFCHR ? makedev(1, 5) : 0), 0)
        << std::strerror(errno);
    fs::create_symlink(fs::path("d") / node.name, directory_ / (std::string(node.name) + ".vcb"));
    fs::create_symlink(fs::path("d") / node.name, directory_ / (std::string(node.name) + ".txt"));
  }
  const std::set<std::string> before = entries();
  for (const Node& node : nodes) {
    const std::string name = node.name;
    for (const std::string& command :
         {"\"$0\" import in.txt " + name, "\"$0\" export verbes " + name + ".txt"}) {
      SCOPED_TRACE(command);
      const PlainRunResult result = shell(command);
      expectOneLineEndingWith(result, ": not a regular file");
      struct stat status {};
      ASSERT_EQ(::stat((directory_ / "d" / node.name).c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & S_IFMT, node.type);
      EXPECT_EQ(entries(), before);
      EXPECT_EQ(entries(directory_ / "d").size(), nodes.size());
    }
  }
}

// In a directory that all may write and only owners delete from, a link is
// followed only when it is the saver's own or the directory owner's: a link
// another user planted there does not lead the saver's import onto the
// saver's own file.
TEST_F(FileSafetyTest, LinkPlantedInASharedDirectoryIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "two other users are needed, and only root can be them";
  letEveryUserRunTheProgram();
  const fs::path shared = directory_ / "shared";
  const fs::path home = directory_ / "home";
  fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_exec |
                                  fs::perms::others_exec | fs::perms::group_read |
                                  fs::perms::others_read);
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory(home);
  write("home/important.txt", "precious\n");
  write("home/mine.vcb", AUTRE);
  write("home/list.txt", IMPORT_TEXT);
  ASSERT_EQ(shell(std::string("chown -R ") + SAVER + ":" + SAVER + " home").exitCode(), 0);
  const auto asUser = [](const char* user) {
    return std::string("setpriv --reuid=") + user + " --regid=" + user + " --clear-groups -- ";
  };
  ASSERT_EQ(shell(asUser(PLANTER) + "ln -s ../home/important.txt a.vcb", shared).exitCode(), 0);
  ASSERT_EQ(shell(asUser(SAVER) + "ln -s ../home/mine.vcb own.vcb", shared).exitCode(), 0);

  const PlainRunResult planted = shell(asUser(SAVER) + "\"$0\" import ../home/list.txt a", shared);
  expectOneLineEndingWith(planted, "a.vcb: a link another user made in a shared directory");
  EXPECT_EQ(read("home/important.txt"), "precious\n");

  const PlainRunResult own = shell(asUser(SAVER) + "\"$0\" import ../home/list.txt own", shared);
  EXPECT_EQ(own.exitCode(), 0) << own.standardError;
  EXPECT_EQ(read("home/mine.vcb"), "\r\n\"chien\",\"dog\"\r\n") << "the saver's own link leads on";
  EXPECT_EQ(read("home/mine.vcb~"), AUTRE);
  EXPECT_EQ(entries(home),
            (std::set<std::string>{"important.txt", "list.txt", "mine.vcb", "mine.vcb~"}));
  EXPECT_EQ(entries(shared), (std::set<std::string>{"a.vcb", "own.vcb"}));

  // A planted link to a directory leads no further than one to a file.
  ASSERT_EQ(shell(asUser(PLANTER) + "ln -s ../home to-home", shared).exitCode(), 0);
  const PlainRunResult through =
      shell(asUser(SAVER) + "\"$0\" export mine ../shared/to-home/important.txt", home);
  expectOneLineEndingWith(through, "a link another user made in a shared directory");
  EXPECT_EQ(read("home/important.txt"), "precious\n");
}

// -C reaches its directory by the same rule, every name of it walked: a link
// another user planted in a shared directory, at the end of DIR or on the
// way, stops the program or a command before it starts, with status 1 and the reason; the
// user's own link there leads on (to the check for a terminal, here).
TEST_F(FileSafetyTest, DirectoryOfListsThroughALinkPlantedInASharedDirectoryIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "two other users are needed, and only root can be them";
  letEveryUserRunTheProgram();
  fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_exec |
                                  fs::perms::others_exec | fs::perms::group_read |
                                  fs::perms::others_read);
  fs::create_directory(directory_ / "shared");
  fs::permissions(directory_ / "shared", fs::perms::all | fs::perms::sticky_bit);
  fs::create_directories(directory_ / "theirs/sub");
  fs::create_directory(directory_ / "mine");
  ASSERT_EQ(
      shell(std::string("chown -R ") + PLANTER + " theirs && chown " + SAVER + " mine").exitCode(),
      0);
  const auto asUser = [](const char* user) {
    return std::string("setpriv --reuid=") + user + " --regid=" + user + " --clear-groups -- ";
  };
  ASSERT_EQ(shell(asUser(PLANTER) + "ln -s ../theirs shared/lists").exitCode(), 0);
  ASSERT_EQ(shell(asUser(SAVER) + "ln -s ../mine shared/own").exitCode(), 0);
  ASSERT_EQ(shell(asUser(SAVER) + "ln -s ../shared/lists mine/via").exitCode(), 0);
  const std::string planted = "a link another user made in a shared directory";
  const std::vector<std::string> names{"shared/lists",
                                       "shared/lists/",
                                       "shared/lists/sub",
                                       "shared/lists/../mine",
                                       (directory_ / "shared/lists").string(),
                                       "mine/via",
                                       "mine/via/sub"};
  write("in.txt", "chien\tdog\n");
  for (const std::string& named : names) {
    SCOPED_TRACE(named);
    // The program on the terminal and every command alike.
    for (const std::string command : {"", " export verbs", " import in.txt verbs"}) {
      const PlainRunResult result = shell(asUser(SAVER) + "\"$0\" -C '" + named + "'" + command);
      expectOneLineEndingWith(result, "cannot enter '" + named + "': " + planted);
    }
  }
  EXPECT_TRUE(entriesOf(directory_ / "theirs/sub").empty());
  const PlainRunResult own = shell(asUser(SAVER) + "\"$0\" -C shared/own");
  expectOneLineEndingWith(own, "needs a terminal (standard input and output must be a tty)");
}

// --- another user's list in a shared directory ---

// In a group's shared directory with the sticky bit (chmod 3775), where only
// a file's owner may replace or remove it, a save over another user's list,
// or one that would keep the previous version over another user's file, is
// refused before anything is made: the lists stay whole and nothing is left
// beside them, also when two users save one name over and over at once.
TEST_F(FileSafetyTest, SaveOverAnotherUsersListInASharedDirectoryIsRefusedBeforeAnything) {
  if (::geteuid() != 0) GTEST_SKIP() << "two other users are needed, and only root can be them";
  write("one.txt", "chien\tdog\n");
  write("two.txt", "chat\tcat\n");
  const fs::path shared = groupSharedDirectory();
  const std::string importOne = "\"$0\" import --tsv ../one.txt li";
  const std::string importTwo = "\"$0\" import --tsv ../two.txt li";
  const std::string one = "\r\n\"chien\",\"dog\"\r\n";
  const std::string two = "\r\n\"chat\",\"cat\"\r\n";
  const std::string refused =
      "belongs to another user, and in this shared directory only its owner may replace it: "
      "save under another name";

  ASSERT_EQ(shell(asUser(PLANTER, importOne), shared).exitCode(), 0);
  const PlainRunResult over = shell(asUser(SAVER, importTwo), shared);
  expectOneLineEndingWith(over, "li.vcb: " + refused);
  EXPECT_EQ(read("shared/li.vcb"), one);
  EXPECT_EQ(entries(shared), (std::set<std::string>{"li.vcb"}));

  // The list is the saver's own, but its previous version is not.
  ASSERT_EQ(shell(asUser(PLANTER, importOne + " && rm li.vcb"), shared).exitCode(), 0);
  ASSERT_EQ(shell(asUser(SAVER, importTwo), shared).exitCode(), 0);
  const PlainRunResult keeping = shell(asUser(SAVER, importOne), shared);
  expectOneLineEndingWith(keeping, "li.vcb: its previous version li.vcb~ " + refused);
  EXPECT_EQ(read("shared/li.vcb"), two);
  EXPECT_EQ(read("shared/li.vcb~"), one);
  EXPECT_EQ(entries(shared), (std::set<std::string>{"li.vcb", "li.vcb~"}));

  // Both users save a new list at once: the first to put it in place owns
  // it, and from then on every save of the other is refused before anything
  // is made; only the list and its previous version are left. The
  // separator is named, so that a failed save is all a run reports.
  constexpr int SAVES = 50;
  const std::string loop = "sh -c 'for i in $(seq " + std::to_string(SAVES) +
                           "); do \"$0\" import --tsv ../one.txt race; done' \"$0\"";
  const PlainRunResult race =
      shell("(" + asUser(PLANTER, loop) + ") & (" + asUser(SAVER, loop) + ") & wait", shared);
  std::istringstream lines(race.standardError);
  int failures = 0;
  for (std::string line; std::getline(lines, line); ++failures) {
    EXPECT_TRUE(line.ends_with("race.vcb: " + refused) ||
                line.ends_with("race.vcb: cannot be put in place: Operation not permitted"))
        << line;
  }
  EXPECT_EQ(failures, SAVES) << "one user's saves all succeed, the other's all fail";
  EXPECT_EQ(entries(shared), (std::set<std::string>{"li.vcb", "li.vcb~", "race.vcb", "race.vcb~"}));
  EXPECT_EQ(read("shared/race.vcb"), one);
}

// A save that would remove the oldest of nine numbered versions, when that
// one is another user's, is refused before anything is made, as one that
// would replace another user's NAME~ is: that user's file could not be
// removed, and the save would leave ten.
TEST_F(FileSafetyTest, SaveThatWouldRemoveAnotherUsersVersionInASharedDirectoryIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "two other users are needed, and only root can be them";
  write("one.txt", "chien\tdog\n");
  write("two.txt", "chat\tcat\n");
  const fs::path shared = groupSharedDirectory();
  ASSERT_EQ(
      shell(asUser(SAVER,
                   "sh -c '\"$0\" import ../one.txt nu && \"$0\" import ../two.txt nu' \"$0\""),
            shared)
          .exitCode(),
      0);
  ASSERT_EQ(
      shell(asUser(PLANTER, "sh -c 'for i in $(seq 9); do echo $i > nu.vcb.~$i~; done'"), shared)
          .exitCode(),
      0);
  const std::set<std::string> before = entries(shared);
  const PlainRunResult refused = shell(asUser(SAVER, "\"$0\" import ../one.txt nu"), shared);
  expectOneLineEndingWith(refused,
                          "nu.vcb: its earlier version nu.vcb.~1~, which the save would remove, "
                          "belongs to another user, and in this shared directory only its owner "
                          "may remove it: save under another name");
  EXPECT_EQ(entries(shared), before);
  EXPECT_EQ(before.size(), 11u);
  EXPECT_EQ(read("shared/nu.vcb"), "\r\n\"chat\",\"cat\"\r\n");
  EXPECT_EQ(read("shared/nu.vcb~"), "\r\n\"chien\",\"dog\"\r\n");
  EXPECT_EQ(read("shared/nu.vcb.~1~"), "1\n");

  // Once the oldest is the saver's own, the same save goes through.
  ASSERT_EQ(shell(asUser(PLANTER, "rm nu.vcb.~1~"), shared).exitCode(), 0);
  ASSERT_EQ(
      shell(asUser(SAVER, "sh -c 'echo 1 > nu.vcb.~1~ && \"$0\" import ../one.txt nu' \"$0\""),
            shared)
          .exitCode(),
      0);
  EXPECT_FALSE(fs::exists(shared / "nu.vcb.~1~"));
  EXPECT_EQ(read("shared/nu.vcb.~10~"), "\r\n\"chien\",\"dog\"\r\n");
}

// --- a file size limit is a failed write, not the end ---

// An import whose list is larger than `ulimit -f` allows fails with the
// system's reason and leaves the old list and nothing else.
TEST_F(FileSafetyTest, ImportOverTheFileSizeLimitIsReportedAndLeavesNothing) {
  std::string text;
  for (int pair = 0; pair < 400; ++pair)
    text += "mot" + std::to_string(pair) + "\t" + std::string(60, 'w') + "\n";
  write("big.txt", text);
  write("a.vcb", AUTRE);
  const PlainRunResult result = shell("ulimit -f 16 && exec \"$0\" import big.txt a");
  expectOneLineEndingWith(result, "a.vcb: cannot be written: File too large");
  EXPECT_EQ(read("a.vcb"), AUTRE);
  EXPECT_EQ(entries(), (std::set<std::string>{"a.vcb", "big.txt"}));
}

// The interactive save under `ulimit -f 0` shows the file error, and the
// program goes on and gives the terminal back at its end.
TEST_F(FileSafetyTest, InteractiveSaveOverTheFileSizeLimitIsAFileError) {
  write("old.vcb", AUTRE);
  SessionOptions options;
  options.directory = directory_;
  options.command = {"/bin/sh", "-c", "ulimit -f 0 && exec \"$0\"", programUnderTest()};
  PtySession session(options);
  ASSERT_TRUE(createListFromMenu(session, "old"));
  ASSERT_TRUE(saveFailsAndIsGivenUp(session));
  EXPECT_EQ(read("old.vcb"), AUTRE);
  EXPECT_EQ(entries(), std::set<std::string>{"old.vcb"});
  session.type("e\r");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_TRUE(WIFEXITED(*session.waitStatus()) && WEXITSTATUS(*session.waitStatus()) == 0)
      << session.describe();
  EXPECT_TRUE(terminalGivenBack(session));
}

}  // namespace
}  // namespace lexibox::e2e
