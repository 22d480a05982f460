// SPDX-License-Identifier: MIT
// lexibox edit: the list in the learner's editor as export's text, read back
// and saved once the learner has seen the changes; the text file private and
// gone afterwards, also when a signal ends the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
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

constexpr std::chrono::seconds RUN_LIMIT{60};

const std::string VERBS = "Some verbs\r\n\"aller\",\"to go\"\r\n\"venir\",\"to come\"\r\n";

class EditCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(temporary_);
    writeBytes(start_ / "verbs.vcb", VERBS);
  }

  // An editor: a shell script of the test's own, given the file's path.
  std::string editor(const std::string& name, const std::string& body) {
    const fs::path path = start_ / name;
    writeBytes(path, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  // Runs lexibox with `arguments` and `editorCommand` as EDITOR (VISUAL
  // unset), the answers to its prompts on standard input.
  PlainRunResult lexibox(const std::string& editorCommand,
                         const std::vector<std::string>& arguments,
                         const std::string& answers = "") {
    writeBytes(start_ / "answers", answers);
    std::vector<std::string> command{"/usr/bin/env",
                                     "-u",
                                     "VISUAL",
                                     "EDITOR=" + editorCommand,
                                     "TMPDIR=" + temporary_.string(),
                                     programUnderTest()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runWithoutTerminal(command, start_, start_ / "answers", RUN_LIMIT);
  }

  std::set<std::string> listFiles() const {
    std::set<std::string> files;
    for (const std::string& name : entriesOf(start_)) {
      if (name.find(".vcb") != std::string::npos) files.insert(name);
    }
    return files;
  }

  const test_support::ScratchDirectory scratch_{test_support::ScratchDirectory::Entered::No};
  const fs::path start_ = scratch_.path();
  const fs::path temporary_ = start_ / "tmp";
};

TEST_F(EditCommandTest, ChangedWordIsShownAndSaved) {
  const PlainRunResult result =
      lexibox(editor("ed", "sed -i 's/to come/to arrive/' \"$1\""), {"edit", "verbs"}, "s\n");
  EXPECT_EQ(result.exitCode(), 0) << result.standardError;
  EXPECT_NE(result.standardOutput.find("verbs.txt:6: venir\tto arrive\n"), std::string::npos)
      << result.standardOutput;
  EXPECT_NE(result.standardOutput.find("removed: venir\tto come\n"), std::string::npos);
  EXPECT_NE(result.standardOutput.find("verbs.vcb: saved\n"), std::string::npos);
  EXPECT_EQ(readBytes(start_ / "verbs.vcb"),
            "Some verbs\r\n\"aller\",\"to go\"\r\n\"venir\",\"to arrive\"\r\n");
  EXPECT_EQ(readBytes(start_ / "verbs.vcb~"), VERBS);
  EXPECT_TRUE(entriesOf(temporary_).empty());
}

TEST_F(EditCommandTest, BadLineIsNamedAndEditedAgainUntilMended) {
  // The first run writes a line without a definition, the second mends it.
  const std::string mending =
      editor("ed",
             "if [ -e first-done ]; then sed -i 's/^chat$/chat\tcat/' \"$1\"\n"
             "else echo 'chat' >>\"$1\"; touch first-done; fi");
  const PlainRunResult result = lexibox(mending, {"edit", "verbs"}, "e\ns\n");
  EXPECT_EQ(result.exitCode(), 0) << result.standardError;
  EXPECT_NE(result.standardError.find("verbs.txt:7:"), std::string::npos) << result.standardError;
  EXPECT_NE(result.standardOutput.find("(E)dit again or (A)bandon? "), std::string::npos);
  EXPECT_NE(result.standardOutput.find("verbs.txt:7: chat\tcat\n"), std::string::npos)
      << result.standardOutput;
  EXPECT_EQ(readBytes(start_ / "verbs.vcb"), VERBS + "\"chat\",\"cat\"\r\n");
  EXPECT_TRUE(entriesOf(temporary_).empty());
}

TEST_F(EditCommandTest, TextNotChangedOrAbandonedSavesNothing) {
  const PlainRunResult same = lexibox(editor("same", "exit 0"), {"edit", "verbs"});
  EXPECT_EQ(same.exitCode(), 0) << same.standardError;
  EXPECT_EQ(same.standardOutput, "verbs.vcb: no change, nothing saved\n");
  const PlainRunResult abandoned =
      lexibox(editor("bad", "echo 'chat' >>\"$1\""), {"edit", "verbs"}, "a\n");
  EXPECT_EQ(abandoned.exitCode(), 1);
  EXPECT_NE(abandoned.standardOutput.find("verbs.vcb: nothing saved\n"), std::string::npos);
  const PlainRunResult failed = lexibox("false", {"edit", "verbs"});
  EXPECT_EQ(failed.exitCode(), 1);
  EXPECT_EQ(failed.standardError,
            "lexibox: the editor ended with status 1: verbs.vcb left as it was\n");
  EXPECT_EQ(readBytes(start_ / "verbs.vcb"), VERBS);
  EXPECT_EQ(listFiles(), std::set<std::string>{"verbs.vcb"});
  EXPECT_TRUE(entriesOf(temporary_).empty());
}

TEST_F(EditCommandTest, NewListIsCreatedFromTheEditorsText) {
  const PlainRunResult result = lexibox(editor("ed", "printf '# Animals\\nchat\\tcat\\n' >>\"$1\""),
                                        {"edit", "animaux"}, "s\n");
  EXPECT_EQ(result.exitCode(), 0) << result.standardError;
  EXPECT_TRUE(result.standardOutput.starts_with("animaux.vcb: a new list\n"));
  EXPECT_EQ(readBytes(start_ / "animaux.vcb"), "Animals\r\n\"chat\",\"cat\"\r\n");
}

TEST_F(EditCommandTest, EditorTakesItsArgumentsAndTheDirectoryOfListsHolds) {
  fs::create_directory(start_ / "lists");
  writeBytes(start_ / "lists/verbs.vcb", VERBS);
  // The editor's own word stands before the file's path, which names no
  // shell's word: the blanks of the list's path are the file's.
  const std::string checking = editor("ed",
                                      "[ \"$1\" = --keep ] && [ $# -eq 2 ] || exit 3\n"
                                      "sed -i 's/to go/to walk/' \"$2\"");
  const PlainRunResult result =
      lexibox(checking + " --keep", {"-C", "lists", "edit", "verbs"}, "s\n");
  EXPECT_EQ(result.exitCode(), 0) << result.standardError;
  EXPECT_EQ(readBytes(start_ / "lists/verbs.vcb"),
            "Some verbs\r\n\"aller\",\"to walk\"\r\n\"venir\",\"to come\"\r\n");
  EXPECT_EQ(readBytes(start_ / "verbs.vcb"), VERBS);
}

// SIGTERM while the editor runs: the editor is ended too, the list is as it
// was and the private text and its directory are gone; the program ends by
// that signal.
TEST_F(EditCommandTest, SignalWhileTheEditorRunsLeavesTheListAndRemovesTheText) {
  const std::string waiting = editor("ed",
                                     "stat -c %a \"$1\" \"$(dirname \"$1\")\" >modes.tmp\n"
                                     "mv modes.tmp modes\n"
                                     "exec sleep 60");
  SessionOptions options = startedIn(start_, {"edit", "verbs"});
  options.environment = {{"VISUAL", ""}, {"EDITOR", waiting}, {"TMPDIR", temporary_.string()}};
  PtySession session(options);
  ASSERT_TRUE(
      session.waitUntil("the editor started", [&] { return fs::exists(start_ / "modes"); }));
  EXPECT_EQ(readBytes(start_ / "modes"), "600\n700\n") << "the text's file, then its directory";
  EXPECT_EQ(entriesOf(temporary_).size(), 1u);
  session.sendSignal(SIGTERM);
  ASSERT_TRUE(session.waitForExit());
  const int status = session.waitStatus().value_or(0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(readBytes(start_ / "verbs.vcb"), VERBS);
  EXPECT_EQ(listFiles(), std::set<std::string>{"verbs.vcb"});
  EXPECT_TRUE(entriesOf(temporary_).empty());
}

}  // namespace
}  // namespace lexibox::e2e
