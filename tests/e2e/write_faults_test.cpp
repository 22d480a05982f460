// SPDX-License-Identifier: MIT
// Every way the real program writes a file (the interactive save, import,
// export to a file) with each file-system call it makes failing in turn, at
// its first to fifth call, through a preloaded shim: whatever fails, no list
// is lost, nothing is left beside it, and a failure is reported with its
// reason; an interrupted call or a short write is taken up again and the
// save succeeds.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/menu_layout.h"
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

constexpr std::chrono::seconds RUN_LIMIT{60};
constexpr int MAX_NTH = 5;
// Every call the shim wraps; each must be seen by at least one write path.
const std::set<std::string> WRAPPED{"open",     "openat",  "write",     "fsync",
                                    "fchmod",   "close",   "renameat",  "linkat",
                                    "unlinkat", "fstatat", "faccessat", "fcntl"};

constexpr const char* OLDER = "older\r\n\"un\",\"one\"\r\n";
constexpr const char* OLD = "old\r\n\"chat\",\"cat\"\r\n";
constexpr const char* IMPORTED_TEXT = "chien\tdog\n";
constexpr const char* IMPORTED = "\r\n\"chien\",\"dog\"\r\n";
constexpr const char* TYPED = "a new comment\r\n\"souris\",\"mouse\"\r\n\"oiseau\",\"bird\"\r\n";
constexpr const char* OLD_OUTPUT = "precious\n";

enum class Path { INTERACTIVE, IMPORT, EXPORT };

// How a run ended, as the user sees it.
struct Outcome {
  bool succeeded = false;
  std::string report;  // standard error, or the dialogue's message
};

// One injected failure: the NTH watched call of NAME fails as HOW.
struct Fault {
  std::string name;
  int nth = 0;
  std::string how;  // an error name, or SHORT
  std::string describe() const { return name + ":" + std::to_string(nth) + ":" + how; }
};

// The number of watched calls of each name in a shim log.
std::map<std::string, int> callsIn(const fs::path& log) {
  std::map<std::string, int> counts;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) ++counts[line.substr(0, line.find('\t'))];
  return counts;
}

// One write path with one way for its calls to fail: an error, or EINTR
// (and, for writes, a short write) that must be taken up again.
struct FaultCase {
  Path path;
  const char* how;
};

class WriteFaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  WriteFaultTest() { directory_ = root_ / "d"; }

  // The directory as every run finds it: the list with its previous version,
  // the import's text and the export's old output.
  void prepare() {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
    fs::create_directory(directory_);
    writeBytes(directory_ / "a.vcb", OLD);
    writeBytes(directory_ / "a.vcb~", OLDER);
    writeBytes(directory_ / "in.txt", IMPORTED_TEXT);
    writeBytes(directory_ / "out.txt", OLD_OUTPUT);
  }

  test_support::Environment shim(const std::string& fail) const {
    return test_support::shimEnvironment(LEXIBOX_FS_SHIM, directory_, root_ / "log", fail);
  }

  Outcome run(const std::string& fail) {
    std::error_code ignored;
    fs::remove(root_ / "log", ignored);
    return GetParam().path == Path::INTERACTIVE ? runInteractive(fail) : runCommand(fail);
  }

  Outcome runCommand(const std::string& fail) {
    std::string line = test_support::shellAssignments(shim(fail));
    line += GetParam().path == Path::IMPORT ? "exec \"$0\" import in.txt a"
                                            : "exec \"$0\" export a out.txt";
    const PlainRunResult result = runWithoutTerminal({"/bin/sh", "-c", line, programUnderTest()},
                                                     directory_, "/dev/null", RUN_LIMIT);
    return {.succeeded = result.exitCode() == 0, .report = result.standardError};
  }

  Outcome runInteractive(const std::string& fail) {
    SessionOptions options;
    options.directory = directory_;
    options.environment = shim(fail);
    PtySession session(options);
    EXPECT_TRUE(createListFromMenu(session, "a"));
    std::string report;
    const auto ended = session.waitUntil("the save's end", [&] {
      for (const std::string& row : session.snapshot().rows) {
        if (row == "Error accessing file") report = row;
      }
      return !report.empty() ||
             session.rowText(test_menu::LABEL_ROW) == test_menu::labelRow("a.vcb");
    });
    EXPECT_TRUE(ended);
    return {.succeeded = report.empty(), .report = report};
  }

  // The new contents of the file this path writes, and that file's name.
  std::string written() const { return GetParam().path == Path::EXPORT ? "out.txt" : "a.vcb"; }
  std::string newContents() const {
    if (GetParam().path == Path::IMPORT) return IMPORTED;
    if (GetParam().path == Path::INTERACTIVE) return TYPED;
    return exported_;
  }

  // Whatever failed: the files are whole, old or new, and nothing else is
  // there.
  // A save that keeps the old list keeps the older one it replaces as the
  // numbered version a.vcb.~1~; one that failed may have got that far.
  void checkFiles(const Outcome& outcome) {
    std::set<std::string> expected{"a.vcb", "a.vcb~", "in.txt", "out.txt"};
    const bool numbered = fs::exists(directory_ / "a.vcb.~1~");
    if (GetParam().path != Path::EXPORT && (outcome.succeeded || numbered))
      expected.insert("a.vcb.~1~");
    EXPECT_EQ(entriesOf(directory_), expected);
    const std::string now = readBytes(directory_ / written());
    if (GetParam().path == Path::EXPORT) {
      EXPECT_EQ(readBytes(directory_ / "a.vcb"), OLD);
      EXPECT_EQ(now, outcome.succeeded ? exported_ : OLD_OUTPUT);
      EXPECT_EQ(readBytes(directory_ / "a.vcb~"), OLDER);
      return;
    }
    EXPECT_EQ(now, outcome.succeeded ? newContents() : OLD);
    // A save that failed after keeping the old list may have put it in
    // place of the older one: each is a whole earlier list.
    const std::string kept = readBytes(directory_ / "a.vcb~");
    if (outcome.succeeded) {
      EXPECT_EQ(kept, OLD);
    } else {
      EXPECT_TRUE(kept == OLD || kept == OLDER) << kept;
    }
    if (kept != OLDER) {
      EXPECT_EQ(readBytes(directory_ / "a.vcb.~1~"), OLDER);
    }
  }

  // A failure says why: the injected error's own words on the command line,
  // the dialogue's fixed message on the screen.
  void checkReport(const Outcome& outcome, const Fault& fault) {
    if (outcome.succeeded) return;
    if (GetParam().path == Path::INTERACTIVE) {
      EXPECT_EQ(outcome.report, "Error accessing file");
      return;
    }
    const int error = fault.how == "ENOSPC" ? ENOSPC : fault.how == "EDQUOT" ? EDQUOT : EIO;
    EXPECT_TRUE(outcome.report.ends_with(std::string(strerror(error)) + "\n")) << outcome.report;
    EXPECT_EQ(std::count(outcome.report.begin(), outcome.report.end(), '\n'), 1) << outcome.report;
  }

  const test_support::ScratchDirectory scratch_{test_support::ScratchDirectory::Entered::No};
  const fs::path root_ = scratch_.path();
  fs::path directory_;
  std::string exported_;  // what a clean export writes
};

TEST_P(WriteFaultTest, EveryCallFailingLosesNothingAndSaysWhy) {
  prepare();
  const Outcome clean = run("");
  ASSERT_TRUE(clean.succeeded) << clean.report;
  exported_ = readBytes(directory_ / "out.txt");
  checkFiles(clean);
  const std::map<std::string, int> calls = callsIn(root_ / "log");
  ASSERT_FALSE(calls.empty()) << "the shim saw no call";

  const std::string way = GetParam().how;
  const bool takenUpAgain = way == "EINTR";
  int failures = 0;
  int absorbed = 0;
  for (const auto& [name, count] : calls) {
    for (int nth = 1; nth <= std::min(count, MAX_NTH); ++nth) {
      std::vector<std::string> ways{way};
      if (takenUpAgain && name == "write") ways.push_back("SHORT");
      for (const std::string& how : ways) {
        const Fault fault{.name = name, .nth = nth, .how = how};
        SCOPED_TRACE(fault.describe());
        prepare();
        const Outcome outcome = run(fault.describe());
        if (takenUpAgain) {
          EXPECT_TRUE(outcome.succeeded) << "not taken up again: " << outcome.report;
        }
        checkFiles(outcome);
        checkReport(outcome, fault);
        (outcome.succeeded ? absorbed : failures) += 1;
      }
    }
  }
  if (!takenUpAgain) {
    EXPECT_GT(failures, 0) << "no injected fault made a save fail";
  }
  RecordProperty("failed_saves", failures);
  RecordProperty("faults_without_effect", absorbed);
}

// Each wrapped call is made by some write path, so that none of the
// wrappers is there for nothing.
TEST(WriteFaultShimTest, EveryWrapperSeesACall) {
  std::set<std::string> seen;
  const test_support::ScratchDirectory scratch(test_support::ScratchDirectory::Entered::No);
  const fs::path directory = scratch.path();
  writeBytes(directory / "a.vcb", OLD);
  writeBytes(directory / "in.txt", IMPORTED_TEXT);
  const std::string environment = test_support::shellAssignments(
      test_support::shimEnvironment(LEXIBOX_FS_SHIM, directory, directory / "log", ""));
  for (const char* command : {"\"$0\" import in.txt a", "\"$0\" export a out.txt"}) {
    const PlainRunResult result =
        runWithoutTerminal({"/bin/sh", "-c", environment + command, programUnderTest()}, directory,
                           "/dev/null", RUN_LIMIT);
    EXPECT_EQ(result.exitCode(), 0) << command << ": " << result.standardError;
  }
  for (const auto& [name, count] : callsIn(directory / "log")) seen.insert(name);
  EXPECT_EQ(seen, WRAPPED);
}

std::vector<FaultCase> everyCase() {
  std::vector<FaultCase> cases;
  for (const Path path : {Path::INTERACTIVE, Path::IMPORT, Path::EXPORT})
    for (const char* how : {"EIO", "ENOSPC", "EDQUOT", "EINTR"}) cases.push_back({path, how});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Paths, WriteFaultTest, ::testing::ValuesIn(everyCase()),
                         [](const ::testing::TestParamInfo<FaultCase>& each) {
                           const Path path = each.param.path;
                           return std::string(path == Path::INTERACTIVE ? "InteractiveSave"
                                              : path == Path::IMPORT    ? "Import"
                                                                        : "ExportToAFile") +
                                  "_" + each.param.how;
                         });

}  // namespace
}  // namespace lexibox::e2e
