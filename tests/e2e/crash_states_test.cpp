// SPDX-License-Identifier: MIT
// Every state a crash (a power cut) could leave in the middle of a save:
// the file-system calls of one real save are recorded through the preloaded
// shim, each state that the calls done so far could leave on the disk is
// built in a directory of its own, and each must hold the old or the new
// list whole, a whole earlier list or none as NAME~, the list NAME~ held
// there or in its numbered version NAME.~1~, and nothing that the next save
// does not clear.
//
// The disk is modelled on ext4 in its ordered mode, and more pessimistic
// where that is simpler:
// - Metadata (a file's creation, its mode, rename, link, unlink) goes to the
//   journal in the order of the calls, and a crash keeps a prefix of it.
// - fsync of a file forces its data and its own metadata, so the journal up
//   to that file's last change; fsync of the directory forces the journal up
//   to that call.
// - A file's data written since its last fsync may be lost, each write on
//   its own (any subset of them survives), whatever the journal kept.
// - Renaming a file onto another name of the same file changes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty/file_bytes.h"
#include "support/pty/plain_run.h"
#include "support/pty/pty_session.h"
#include "support/scratch_directory.h"
#include "support/shim_environment.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;
using test_support::entriesOf;

constexpr std::chrono::seconds RUN_LIMIT{60};
constexpr const char* OLDER = "older\r\n\"un\",\"one\"\r\n";
constexpr const char* OLD = "old\r\n\"chat\",\"cat\"\r\n";
constexpr const char* NEW_TEXT = "chien\tdog\n";
constexpr const char* NEW = "\r\n\"chien\",\"dog\"\r\n";
constexpr const char* NEXT_TEXT = "oiseau\tbird\n";
constexpr const char* NEXT = "\r\n\"oiseau\",\"bird\"\r\n";
constexpr const char* TARGET = "a.vcb";
constexpr const char* KEPT = "a.vcb~";
constexpr const char* NUMBERED_PREFIX = "a.vcb.~";

std::string numbered(int number) {
  return NUMBERED_PREFIX + std::to_string(number) + "~";
}

struct Inode {
  std::string data;
  mode_t mode = 0600;
};

// A directory as names of inodes.
struct DiskState {
  std::map<std::string, int> names;
  std::vector<Inode> inodes;
};

enum class Kind { CREATE, WRITE, CHMOD, RENAME, LINK, UNLINK, SYNC_FILE, SYNC_DIRECTORY };

// One call that changes the disk, with the inode it touched.
struct Operation {
  Kind kind;
  std::string name;   // the name it acts on (its source for RENAME and LINK)
  std::string other;  // the new name of RENAME and LINK
  int inode = -1;
  std::size_t offset = 0;
  std::string data;
  mode_t mode = 0;
  bool isJournal() const {
    return kind == Kind::CREATE || kind == Kind::CHMOD || kind == Kind::RENAME ||
           kind == Kind::LINK || kind == Kind::UNLINK;
  }
};

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

std::string fromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

DiskState readDisk(const fs::path& directory) {
  DiskState disk;
  std::map<ino_t, int> seen;
  for (const auto& entry : fs::directory_iterator(directory)) {
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    auto [at, added] = seen.try_emplace(status.st_ino, static_cast<int>(disk.inodes.size()));
    if (added) disk.inodes.push_back({readBytes(entry.path()), status.st_mode & 07777});
    disk.names[entry.path().filename().string()] = at->second;
  }
  return disk;
}

// Applies a journal operation to `disk`.
void apply(const Operation& operation, DiskState& disk) {
  switch (operation.kind) {
    case Kind::CREATE:
      disk.names[operation.name] = operation.inode;
      disk.inodes[static_cast<std::size_t>(operation.inode)].mode = operation.mode;
      break;
    case Kind::CHMOD:
      disk.inodes[static_cast<std::size_t>(operation.inode)].mode = operation.mode;
      break;
    case Kind::RENAME:
      if (disk.names.count(operation.other) != 0 &&
          disk.names[operation.other] == disk.names[operation.name])
        break;
      disk.names[operation.other] = disk.names[operation.name];
      disk.names.erase(operation.name);
      break;
    case Kind::LINK:
      disk.names[operation.other] = disk.names[operation.name];
      break;
    case Kind::UNLINK:
      disk.names.erase(operation.name);
      break;
    case Kind::WRITE:
    case Kind::SYNC_FILE:
    case Kind::SYNC_DIRECTORY:
      break;
  }
}

void writeInto(Inode& inode, const Operation& write) {
  if (inode.data.size() < write.offset + write.data.size())
    inode.data.resize(write.offset + write.data.size(), '\0');
  inode.data.replace(write.offset, write.data.size(), write.data);
}

// The calls of the shim's log that change the disk, each with its inode,
// found by replaying them on `start`, which grows the inodes they create.
std::vector<Operation> operationsOf(const fs::path& log, const fs::path& directory,
                                    DiskState& start) {
  DiskState replay = start;
  std::vector<Operation> operations;
  const std::string prefix = directory.string() + "/";
  const auto nameOf = [&](const std::string& path) {
    return path.starts_with(prefix) ? path.substr(prefix.size()) : std::string();
  };
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> field = fieldsOf(line);
    if (field.size() < 5 || std::stol(field[3]) < 0) continue;  // failed calls change nothing
    const std::string& call = field[0];
    const std::string name = nameOf(field[1]);
    Operation operation{.kind = Kind::WRITE, .name = name, .other = {}, .data = {}};
    if ((call == "openat" || call == "open") && replay.names.count(name) == 0) {
      std::stringstream detail(field[2]);
      int flags = 0;
      detail >> flags >> std::oct >> operation.mode;
      if ((flags & O_CREAT) == 0 || name.empty()) continue;
      operation.kind = Kind::CREATE;
      operation.inode = static_cast<int>(replay.inodes.size());
      replay.inodes.push_back({});
      start.inodes.push_back({});
    } else if (call == "write") {
      const std::size_t space = field[2].find(' ');
      operation.offset = std::stoul(field[2].substr(0, space));
      operation.data = fromHex(field[2].substr(space + 1));
      operation.inode = replay.names.at(name);
    } else if (call == "fchmod") {
      operation.kind = Kind::CHMOD;
      operation.mode = static_cast<mode_t>(std::stoul(field[2], nullptr, 8));
      operation.inode = replay.names.at(name);
    } else if (call == "fsync") {
      operation.kind = name.empty() ? Kind::SYNC_DIRECTORY : Kind::SYNC_FILE;
      if (!name.empty()) operation.inode = replay.names.at(name);
    } else if (call == "renameat" || call == "linkat") {
      operation.kind = call == "renameat" ? Kind::RENAME : Kind::LINK;
      operation.other = nameOf(field[2]);
    } else if (call == "unlinkat") {
      operation.kind = Kind::UNLINK;
    } else {
      continue;
    }
    apply(operation, replay);
    operations.push_back(operation);
  }
  return operations;
}

// One state a crash may leave: the first `done` calls made, the first
// `journalKept` journal entries of them on the disk, and of the writes not
// forced by an fsync those in `writesKept`.
struct CrashState {
  std::size_t done = 0;
  std::size_t journalKept = 0;
  std::set<std::size_t> writesKept;
};

DiskState diskAfter(const DiskState& start, const std::vector<Operation>& operations,
                    const CrashState& crash) {
  DiskState disk = start;
  std::size_t journal = 0;
  for (std::size_t i = 0; i < crash.done; ++i) {
    const Operation& operation = operations[i];
    if (operation.isJournal() && journal++ < crash.journalKept) apply(operation, disk);
  }
  for (std::size_t i = 0; i < crash.done; ++i) {
    if (operations[i].kind == Kind::WRITE && crash.writesKept.count(i) != 0)
      writeInto(disk.inodes[static_cast<std::size_t>(operations[i].inode)], operations[i]);
  }
  return disk;
}

// Every crash state of the calls, in the order of the model above.
std::vector<CrashState> crashStates(const std::vector<Operation>& operations) {
  std::vector<CrashState> states;
  for (std::size_t done = 0; done <= operations.size(); ++done) {
    std::size_t journal = 0;
    std::size_t forcedJournal = 0;
    std::map<int, std::size_t> lastJournalOf;  // inode -> journal entries up to its last change
    std::vector<std::size_t> writes;
    std::set<std::size_t> forcedWrites;
    for (std::size_t i = 0; i < done; ++i) {
      const Operation& operation = operations[i];
      if (operation.isJournal()) {
        ++journal;
        if (operation.inode >= 0) lastJournalOf[operation.inode] = journal;
      }
      if (operation.kind == Kind::WRITE) writes.push_back(i);
      if (operation.kind == Kind::SYNC_DIRECTORY) forcedJournal = journal;
      if (operation.kind == Kind::SYNC_FILE) {
        forcedJournal = std::max(forcedJournal, lastJournalOf[operation.inode]);
        for (const std::size_t write : writes)
          if (operations[write].inode == operation.inode) forcedWrites.insert(write);
      }
    }
    std::vector<std::size_t> loose;
    for (const std::size_t write : writes)
      if (forcedWrites.count(write) == 0) loose.push_back(write);
    for (std::size_t kept = forcedJournal; kept <= journal; ++kept) {
      for (std::size_t subset = 0; subset < (std::size_t{1} << loose.size()); ++subset) {
        CrashState state{.done = done, .journalKept = kept, .writesKept = forcedWrites};
        for (std::size_t bit = 0; bit < loose.size(); ++bit)
          if ((subset >> bit & 1) != 0) state.writesKept.insert(loose[bit]);
        states.push_back(state);
      }
    }
  }
  return states;
}

void materialise(const DiskState& disk, const fs::path& directory) {
  fs::create_directory(directory);
  std::map<int, fs::path> made;
  for (const auto& [name, inode] : disk.names) {
    const fs::path path = directory / name;
    if (const auto first = made.find(inode); first != made.end()) {
      fs::create_hard_link(first->second, path);
      continue;
    }
    const Inode& contents = disk.inodes[static_cast<std::size_t>(inode)];
    writeBytes(path, contents.data);
    ::chmod(path.c_str(), contents.mode);
    made[inode] = path;
  }
}

std::string contentsOf(const DiskState& disk, const std::string& name) {
  const auto found = disk.names.find(name);
  return found == disk.names.end() ? std::string()
                                   : disk.inodes[static_cast<std::size_t>(found->second)].data;
}

// A save of the list from in.txt to a.vcb; true when it succeeded.
bool importIn(const fs::path& directory, const std::string& environment) {
  const PlainRunResult result = runWithoutTerminal(
      {"/bin/sh", "-c", environment + "exec \"$0\" import in.txt a", programUnderTest()}, directory,
      "/dev/null", RUN_LIMIT);
  EXPECT_EQ(result.exitCode(), 0) << result.standardError;
  return result.exitCode() == 0;
}

// What the exploration found.
struct Findings {
  std::size_t states = 0;
  std::vector<std::string> broken;  // one line per state that breaks a rule
};

class CrashStateTest : public ::testing::Test {
 protected:
  // The shim compares paths as the kernel shows them.
  CrashStateTest() : root_(fs::canonical(scratch_.path())) {}

  // Records one save from `files` (name and contents), with the shim making
  // calls fail as `fail` says; its start state and calls.
  std::vector<Operation> record(const std::map<std::string, std::string>& files,
                                const std::string& fail, DiskState& start) {
    const fs::path directory = root_ / "recorded";
    fs::create_directory(directory);
    for (const auto& [name, bytes] : files) writeBytes(directory / name, bytes);
    start = readDisk(directory);
    EXPECT_TRUE(importIn(directory, test_support::shellAssignments(test_support::shimEnvironment(
                                        LEXIBOX_FS_SHIM, directory, root_ / "log", fail))));
    std::vector<Operation> operations = operationsOf(root_ / "log", directory, start);
    fs::remove_all(directory);
    fs::remove(root_ / "log");
    return operations;
  }

  // Builds every crash state of `operations` and checks it, and the next
  // save from it.
  Findings explore(const DiskState& start, const std::vector<Operation>& operations) {
    Findings findings;
    const std::string before = contentsOf(start, TARGET);
    const std::string keptBefore = contentsOf(start, KEPT);
    for (const CrashState& crash : crashStates(operations)) {
      const fs::path directory = root_ / ("state" + std::to_string(findings.states++));
      const DiskState disk = diskAfter(start, operations, crash);
      const std::string where = "after " + std::to_string(crash.done) + " of " +
                                std::to_string(operations.size()) + " calls, journal " +
                                std::to_string(crash.journalKept) + ": ";
      const bool hasTarget = disk.names.count(TARGET) != 0;
      const std::string now = contentsOf(disk, TARGET);
      if (hasTarget ? now != NEW && (before.empty() || now != before) : !before.empty())
        findings.broken.push_back(where + "a.vcb is neither list whole: '" + now + "'");
      if (crash.done == operations.size() && now != NEW)
        findings.broken.push_back(where + "the save ended, but its list is not on the disk");
      if (disk.names.count(KEPT) != 0 && contentsOf(disk, KEPT) != before &&
          contentsOf(disk, KEPT) != keptBefore)
        findings.broken.push_back(where + "a.vcb~ is no whole earlier list");
      if (disk.names.count(numbered(1)) != 0 && contentsOf(disk, numbered(1)) != keptBefore)
        findings.broken.push_back(where + "a.vcb.~1~ is not the list a.vcb~ held");
      if (!keptBefore.empty() && keptBefore != before && contentsOf(disk, KEPT) != keptBefore &&
          contentsOf(disk, numbered(1)) != keptBefore)
        findings.broken.push_back(where + "the list a.vcb~ held is lost");
      materialise(disk, directory);
      checkNextSave(directory, disk, where, findings);
      fs::remove_all(directory);
    }
    return findings;
  }

  // The next save, long after the crash, leaves only the lists: the crash's
  // numbered versions, and the one it adds when a.vcb~ gives way to a.vcb
  // with other bytes.
  void checkNextSave(const fs::path& directory, const DiskState& disk, const std::string& where,
                     Findings& findings) {
    const std::optional<std::string> current =
        disk.names.count(TARGET) != 0 ? std::optional(contentsOf(disk, TARGET)) : std::nullopt;
    std::set<std::string> expected{TARGET, "in.txt"};
    int highest = 0;
    for (int number = 1; disk.names.count(numbered(number)) != 0; ++number) {
      expected.insert(numbered(number));
      highest = number;
    }
    if (current && disk.names.count(KEPT) != 0 && contentsOf(disk, KEPT) != *current)
      expected.insert(numbered(highest + 1));
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::directory_iterator(directory))
      fs::last_write_time(entry.path(), past);
    writeBytes(directory / "in.txt", NEXT_TEXT);
    if (!importIn(directory, "")) {
      findings.broken.push_back(where + "the next save failed");
      return;
    }
    const std::set<std::string> left = entriesOf(directory);
    if (current) expected.insert(KEPT);
    if (left != expected || readBytes(directory / TARGET) != NEXT ||
        (current && readBytes(directory / KEPT) != *current)) {
      findings.broken.push_back(where + "the next save left " + std::to_string(left.size()) +
                                " names or other lists");
    }
  }

  static std::string describe(const Findings& findings) {
    std::string text;
    for (std::size_t i = 0; i < findings.broken.size() && i < 10; ++i)
      text += findings.broken[i] + "\n";
    return text;
  }

  const test_support::ScratchDirectory scratch_{test_support::ScratchDirectory::Entered::No};
  const fs::path root_;
};

// Drops the calls of `kind` on names that `matches` accepts: a save made
// without them, to show that the exploration notices what they are for.
template <typename Matches>
std::vector<Operation> without(std::vector<Operation> operations, Kind kind, Matches matches) {
  std::erase_if(operations, [&](const Operation& operation) {
    return operation.kind == kind && matches(operation);
  });
  return operations;
}

struct Scenario {
  const char* name;
  std::map<std::string, std::string> files;
  const char* fail;  // the shim's failure, for a file system without hard links
};

const std::vector<Scenario> SCENARIOS{
    {.name = "NewList", .files = {{"in.txt", NEW_TEXT}}, .fail = ""},
    {.name = "ReplacedList",
     .files = {{"in.txt", NEW_TEXT}, {TARGET, OLD}, {KEPT, OLDER}},
     .fail = ""},
    {.name = "ReplacedWithoutHardLinks",
     .files = {{"in.txt", NEW_TEXT}, {TARGET, OLD}, {KEPT, OLDER}},
     .fail = "linkat:0:EPERM"},
};

TEST_F(CrashStateTest, EveryStateOfASaveHoldsAWholeListAndTheNextSaveClearsIt) {
  for (const Scenario& scenario : SCENARIOS) {
    SCOPED_TRACE(scenario.name);
    DiskState start;
    const std::vector<Operation> operations = record(scenario.files, scenario.fail, start);
    ASSERT_FALSE(operations.empty()) << "the shim recorded no call";
    const Findings findings = explore(start, operations);
    EXPECT_TRUE(findings.broken.empty()) << describe(findings);
    RecordProperty(std::string(scenario.name) + "_calls", static_cast<int>(operations.size()));
    RecordProperty(std::string(scenario.name) + "_states", static_cast<int>(findings.states));
    std::cout << scenario.name << ": " << operations.size() << " calls, " << findings.states
              << " crash states checked, " << findings.broken.size() << " broken\n";
  }
}

// The exploration is only worth something if it fails a save without the
// temporary file's fsync, or without the directory's.
TEST_F(CrashStateTest, ASaveWithoutItsFsyncsIsCaught) {
  DiskState start;
  const std::vector<Operation> operations = record(SCENARIOS[1].files, "", start);
  const auto temporary = [](const Operation& operation) { return operation.name.starts_with("."); };
  const auto any = [](const Operation&) { return true; };
  for (const auto& [what, mutant] :
       {std::pair{"the temporary's fsync", without(operations, Kind::SYNC_FILE, temporary)},
        std::pair{"the directory's fsync", without(operations, Kind::SYNC_DIRECTORY, any)}}) {
    SCOPED_TRACE(what);
    ASSERT_LT(mutant.size(), operations.size()) << "the save made no such call";
    EXPECT_FALSE(explore(start, mutant).broken.empty()) << "a save without it passed";
  }
}

}  // namespace
}  // namespace lexibox::e2e
