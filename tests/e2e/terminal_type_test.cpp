// SPDX-License-Identifier: MIT
// A terminal type that cannot put the cursor on a given cell cannot show the
// screen: the program says so in one line on standard error and ends with
// status 1 before anything is drawn.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/menu_layout.h"
#include "support/pty/plain_run.h"
#include "support/pty/pty_session.h"
#include "support/scratch_directory.h"

namespace lexibox::e2e {
namespace {

struct TypeCase {
  const char* name;
  std::string term;
  std::string description;  // terminfo source compiled for the run; empty: the system's
};

void PrintTo(const TypeCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalTypeTest : public testing::TestWithParam<TypeCase> {};

// Compiles `source` into a terminfo tree under `directory`; tic runs from
// its own argument vector, with no shell to read the paths.
testing::AssertionResult compileDescription(const std::filesystem::path& directory,
                                            const std::string& source) {
  const std::filesystem::path file = directory / "description.src";
  {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) return testing::AssertionFailure() << "cannot write " << file;
    std::fputs(source.c_str(), out);
    std::fclose(out);
  }
  const PlainRunResult tic =
      runWithoutTerminal({"tic", "-x", "-o", (directory / "terminfo").string(), file.string()},
                         directory, "/dev/null", std::chrono::seconds{60});
  if (tic.exitCode() == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "tic failed: " << tic.standardError;
}

TEST_P(TerminalTypeTest, IsRefusedInOneLineBeforeAnythingIsDrawn) {
  const TypeCase& c = GetParam();
  SessionOptions options;
  options.term = c.term;
  // Standard error goes to a file, so that the terminal shows only what the
  // program drew on standard output.
  options.command = {"/bin/sh", "-c", "exec \"$0\" 2>stderr.txt", programUnderTest()};
  const test_support::ScratchDirectory directory(test_support::ScratchDirectory::Entered::No);
  const std::filesystem::path scratch = directory.path();
  if (!c.description.empty()) {
    ASSERT_TRUE(compileDescription(scratch, c.description));
    options.environment = {{"TERMINFO", (scratch / "terminfo").string()}};
  }
  PtySession session(options);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 1);
  EXPECT_EQ(session.readFile("stderr.txt"),
            "lexibox: the terminal type '" + c.term +
                "' cannot position the cursor; try TERM=xterm-256color\n");
  EXPECT_EQ(session.bytesReceived(), 0u) << session.describe();
  EXPECT_TRUE(sameModes(session.modesAtStart(), session.currentModes()));
}

INSTANTIATE_TEST_SUITE_P(
    Types, TerminalTypeTest,
    testing::Values(TypeCase{"Dumb", "dumb", ""},
                    TypeCase{"HardCopy", "lexibox-printer",
                             "lexibox-printer|a printing terminal,\n"
                             "\thc, am, cols#80, bel=^G, cr=\\r, cud1=\\n, ind=\\n,\n"},
                    TypeCase{"HardCopyWithCursorAddressing", "lexibox-plotter",
                             "lexibox-plotter|a printing terminal that can move its head,\n"
                             "\thc, cols#80, lines#25, bel=^G, cr=\\r, cup=\\E[%i%p1%d;%p2%dH,\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// --- what each usable type is sent ---

// Runs the program on TERM `term` with standard error kept in a file: the
// menu, Ins at its prompt (insert mode's cursor), then the exit.
class TypeRun {
 public:
  explicit TypeRun(const std::string& term) : session_(optionsFor(term)) {}

  testing::AssertionResult insertThenExit() {
    if (auto shown =
            session_.waitForRowContaining(test_menu::PROMPT_ROW, test_menu::CHOICE_PROMPT_SHOWN);
        !shown)
      return shown;
    session_.press(KeyName::Insert);
    session_.type("e\r");
    return session_.waitForExit();
  }
  const std::string& output() const { return session_.rawOutput(); }
  std::string standardError() const { return session_.readFile("stderr.txt"); }
  const PtySession& session() const { return session_; }

 private:
  static SessionOptions optionsFor(const std::string& term) {
    SessionOptions options;
    options.term = term;
    options.command = {"/bin/sh", "-c", "exec \"$0\" 2>stderr.txt", programUnderTest()};
    return options;
  }
  PtySession session_;
};

// Whether `output` holds a cursor-shape request: CSI, digits, space, "q".
bool hasDecscusr(const std::string& output) {
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    const std::size_t end = output.find_first_not_of("0123456789", at + 2);
    if (end != std::string::npos && output.compare(end, 2, " q") == 0) return true;
  }
  return false;
}

// The description's padding ("$<2>" in vt100's sgr0) is the terminal's
// business, not text: the restore bytes go out through the terminal library.
TEST(TerminalTypeOutputTest, Vt100GetsNoPaddingMarkersAndNoShapes) {
  TypeRun run("vt100");
  ASSERT_TRUE(run.insertThenExit());
  EXPECT_EQ(run.session().exitCode(), 0);
  EXPECT_EQ(run.output().find("$<"), std::string::npos);
  EXPECT_FALSE(hasDecscusr(run.output()));
  EXPECT_TRUE(run.output().ends_with("\x1b[m\x0f")) << "sgr0 is the last of the restore";
  EXPECT_EQ(run.standardError(), "");
}

// The Linux console takes no DECSCUSR, but has shapes of its own: the lower
// half block for insert mode, its default back on the way out.
TEST(TerminalTypeOutputTest, TheLinuxConsoleGetsItsOwnShapes) {
  TypeRun run("linux");
  ASSERT_TRUE(run.insertThenExit());
  EXPECT_FALSE(hasDecscusr(run.output()));
  const std::size_t lowerHalf = run.output().find("\x1b[?4c");
  ASSERT_NE(lowerHalf, std::string::npos) << "no lower half block after Ins";
  EXPECT_NE(run.output().find("\x1b[?0c", lowerHalf), std::string::npos) << "no default on exit";
  EXPECT_TRUE(sameModes(run.session().modesAtStart(), run.session().currentModes()));
}

TEST(TerminalTypeOutputTest, XtermGetsDecscusrShapesAndTheirReset) {
  TypeRun run("xterm-256color");
  ASSERT_TRUE(run.insertThenExit());
  const std::size_t block = run.output().find("\x1b[2 q");
  ASSERT_NE(block, std::string::npos) << "no block after Ins";
  EXPECT_NE(run.output().find("\x1b[0 q", block), std::string::npos) << "no default on exit";
  EXPECT_EQ(run.output().find("\x1b[?4c"), std::string::npos);
}

// An unknown type is drawn for as xterm, and the program says so once, at
// its end, where the message is not drawn over.
TEST(TerminalTypeOutputTest, AnUnknownTypeIsNamedOnceAtTheEnd) {
  TypeRun run("foobar");
  ASSERT_TRUE(run.insertThenExit());
  EXPECT_EQ(run.session().exitCode(), 0);
  EXPECT_EQ(run.standardError(), "lexibox: unknown terminal type 'foobar'; drew for xterm\n");
}

}  // namespace
}  // namespace lexibox::e2e
