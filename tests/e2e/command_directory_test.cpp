// SPDX-License-Identifier: MIT
// -C for the commands: the lists they read and save are those of the
// directory named, while the text they read and write is named from where
// the program started.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/pty/file_bytes.h"
#include "support/pty/plain_run.h"
#include "support/pty/pty_session.h"
#include "support/scratch_directory.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;
using test_support::entriesOf;

// These tests run the real program without a terminal from a start directory that has a "lists"
// directory inside it. They then compare exit codes, output and exact file bytes, and list the
// entries of both directories so that a file written to the wrong place shows up. Each test gets
// its own scratch directory with one list, verbs.vcb, already saved.
constexpr std::chrono::seconds RUN_LIMIT{60};

const std::string VERBS_LIST = "Some verbs\r\n\"aller\",\"to go\"\r\n";
// The list's first line comes out as the last "#" line, and its quoted, comma-separated pair as a
// tab-separated line without quotes.
const std::string VERBS_TEXT =
    "#separator:tab\n#html:false\n#lexibox:glyphs\n# Some verbs\n"
    "aller\tto go\n";

class CommandDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(lists_);
    writeBytes(lists_ / "verbs.vcb", VERBS_LIST);
  }

  // Runs the program from start_, so relative arguments count from there. `input` names a file in
  // start_ to serve as standard input; when it is empty, /dev/null gives the program an immediate
  // end of input.
  PlainRunResult lexibox(std::vector<std::string> arguments, const std::string& input = "") {
    arguments.insert(arguments.begin(), programUnderTest());
    const fs::path in = input.empty() ? fs::path("/dev/null") : start_ / input;
    return runWithoutTerminal(arguments, start_, in, RUN_LIMIT);
  }

  // Members are initialised in the order declared: start_ needs scratch_, and lists_ needs start_,
  // so this order must stay.
  const test_support::ScratchDirectory scratch_{test_support::ScratchDirectory::Entered::No};
  const fs::path start_ = scratch_.path();
  const fs::path lists_ = start_ / "lists";
};

TEST_F(CommandDirectoryTest, ExportReadsTheListThereAndWritesItsOutputHere) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-C", "lists", "export", "verbs", "verbs.txt"},
        {"export", "verbs", "--directory=lists", "verbs.txt"}}) {
    const PlainRunResult result = lexibox(arguments);
    EXPECT_EQ(result.exitCode(), 0) << result.standardError;
    EXPECT_EQ(readBytes(start_ / "verbs.txt"), VERBS_TEXT);
    // Without the removal, the second run could pass on the file left by the first, and the check
    // of start_ below would find an extra entry.
    fs::remove(start_ / "verbs.txt");
  }
  const PlainRunResult toOutput = lexibox({"-C", "lists", "export", "verbs"});
  EXPECT_EQ(toOutput.standardOutput, VERBS_TEXT);
  EXPECT_EQ(entriesOf(lists_), std::set<std::string>{"verbs.vcb"});
  EXPECT_EQ(entriesOf(start_), std::set<std::string>{"lists"});
}

TEST_F(CommandDirectoryTest, ImportReadsItsInputHereAndSavesTheListThere) {
  writeBytes(start_ / "in.txt", "chien\tdog\n");
  const PlainRunResult fromFile = lexibox({"-C", "lists", "import", "in.txt", "animals"});
  EXPECT_EQ(fromFile.exitCode(), 0) << fromFile.standardError;
  // The "-" makes the import read standard input, which the helper connects to in.txt.
  const PlainRunResult fromInput = lexibox({"import", "-C", "lists", "-", "more"}, "in.txt");
  EXPECT_EQ(fromInput.exitCode(), 0) << fromInput.standardError;
  // The text has no comment line, so the saved list begins with an empty first line.
  EXPECT_EQ(readBytes(lists_ / "animals.vcb"), "\r\n\"chien\",\"dog\"\r\n");
  EXPECT_EQ(readBytes(lists_ / "more.vcb"), "\r\n\"chien\",\"dog\"\r\n");
  EXPECT_EQ(entriesOf(start_), (std::set<std::string>{"in.txt", "lists"}));
}

TEST_F(CommandDirectoryTest, TextNamedInTheDirectoryOfListsIsNotTakenFromThere) {
  writeBytes(lists_ / "in.txt", "chien\tdog\n");
  const PlainRunResult result = lexibox({"-C", "lists", "import", "in.txt", "animals"});
  EXPECT_EQ(result.exitCode(), 1);
  EXPECT_TRUE(result.standardError.starts_with("lexibox: in.txt: cannot be read"))
      << result.standardError;
  // The failed import must leave no animals.vcb behind.
  EXPECT_EQ(entriesOf(lists_), (std::set<std::string>{"in.txt", "verbs.vcb"}));
}

TEST_F(CommandDirectoryTest, NameThatIsNoDirectoryIsAUsageErrorForEveryCommand) {
  writeBytes(start_ / "notes.txt", "not a directory");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-C", "notes.txt", "export", "verbs"},
        {"import", "-C", "missing", "notes.txt", "x"}}) {
    const PlainRunResult result = lexibox(arguments);
    // The second argument labels a failure: "notes.txt" for the first run, "-C" for the second.
    EXPECT_EQ(result.exitCode(), 2) << arguments[1];
    // The expected text stops at the opening quote, so one check fits both a plain file and a
    // missing name.
    EXPECT_TRUE(result.standardError.starts_with("lexibox: option '-C' names '"))
        << result.standardError;
  }
  EXPECT_EQ(entriesOf(start_), (std::set<std::string>{"lists", "notes.txt"}));
}

}  // namespace
}  // namespace lexibox::e2e
