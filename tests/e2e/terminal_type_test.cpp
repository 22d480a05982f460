// SPDX-License-Identifier: MIT
// A terminal type that cannot put the cursor on a given cell cannot show the
// screen: the program says so in one line on standard error and ends with
// status 1 before anything is drawn.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/menu_layout.h"
#include "support/pty/plain_run.h"
#include "support/pty/pty_session.h"
#include "support/pty/terminal_given_back.h"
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
  EXPECT_TRUE(terminalGivenBack(session));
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

  testing::AssertionResult atTheMenu() {
    return session_.waitForRowContaining(test_menu::PROMPT_ROW, test_menu::CHOICE_PROMPT_SHOWN);
  }
  // Types "ab" at the menu's prompt, so that the screen shows more than the
  // menu, and ends the program with `signal` once the prompt shows it; what
  // the program wrote from the signal on is kept.
  testing::AssertionResult typeThenSignal(int signal) {
    if (auto shown = atTheMenu(); !shown) return shown;
    session_.type("ab");
    if (auto typed = session_.waitForRowContaining(test_menu::PROMPT_ROW, "==> ab"); !typed)
      return typed;
    session_.settle();
    const std::size_t before = session_.rawOutput().size();
    session_.sendSignal(signal);
    auto ended = session_.waitForExit();
    afterSignal_ = session_.rawOutput().substr(before);
    return ended;
  }
  testing::AssertionResult exitFromTheMenu() {
    if (auto shown = atTheMenu(); !shown) return shown;
    session_.type("e\r");
    return session_.waitForExit();
  }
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
  const std::string& afterSignal() const { return afterSignal_; }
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
  std::string afterSignal_;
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
  EXPECT_TRUE(terminalGivenBack(run.session()));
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
// its end, where the message is not drawn over: after the exit and after an
// ending signal alike. The value is shown with its control bytes escaped, so
// that none of them reaches the terminal, and a long one is cut short.
struct NoticeCase {
  const char* name;
  std::string term;
  int signal;  // 0: the menu's exit
  std::string notice;
};

void PrintTo(const NoticeCase& c, std::ostream* out) {
  *out << c.name;
}

class UnknownTypeNoticeTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(UnknownTypeNoticeTest, IsWrittenOnceAtEveryEnding) {
  const NoticeCase& c = GetParam();
  TypeRun run(c.term);
  ASSERT_TRUE(c.signal == 0 ? run.exitFromTheMenu() : run.typeThenSignal(c.signal));
  ASSERT_TRUE(run.session().waitStatus());
  if (c.signal == 0) {
    EXPECT_EQ(run.session().exitCode(), 0);
  } else {
    EXPECT_TRUE(WIFSIGNALED(*run.session().waitStatus()));
    EXPECT_EQ(WTERMSIG(*run.session().waitStatus()), c.signal);
  }
  EXPECT_EQ(run.standardError(),
            "lexibox: unknown terminal type '" + c.notice + "'; drew for xterm\n");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, UnknownTypeNoticeTest,
    testing::Values(NoticeCase{"Exit", "foobar", 0, "foobar"},
                    NoticeCase{"Term", "foobar", SIGTERM, "foobar"},
                    NoticeCase{"HangUp", "foobar", SIGHUP, "foobar"},
                    NoticeCase{"ControlBytes", "x\x1b]0;title\x07\\y\x7f\xC3\xA9", SIGTERM,
                               "x\\x1B]0;title\\x07\\\\y\\x7F\\xC3\\xA9"},
                    NoticeCase{"Long", std::string(150, 'v'), 0, std::string(100, 'v') + "..."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A type without an alternate screen keeps what it shows after the program
// ends: an ending signal must leave it as the menu's exit does, cleared with
// the cursor home, by the very bytes that the exit ends with.
struct SignalCase {
  const char* name;
  std::string term;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}

class EndingSignalTest : public testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignalTest, LeavesTheScreenAsTheExitDoes) {
  const SignalCase& c = GetParam();
  TypeRun exited(c.term);
  ASSERT_TRUE(exited.exitFromTheMenu());
  TypeRun signalled(c.term);
  ASSERT_TRUE(signalled.typeThenSignal(c.signal));

  const ScreenSnapshot shown = signalled.session().snapshot();
  EXPECT_TRUE(shown.blank()) << shown.dump();
  EXPECT_EQ(shown.cursor, (CursorPosition{1, 1}));
  EXPECT_EQ(shown.dump(), exited.session().snapshot().dump());
  EXPECT_TRUE(exited.output().ends_with(signalled.afterSignal()))
      << "after the signal: " << testing::PrintToString(signalled.afterSignal())
      << "\nthe exit's end: "
      << testing::PrintToString(exited.output().substr(
             exited.output().size() - std::min(exited.output().size(), std::size_t{64})));
  EXPECT_TRUE(signalled.afterSignal().starts_with("\x1b[H\x1b[J"))
      << testing::PrintToString(signalled.afterSignal());
  EXPECT_TRUE(terminalGivenBack(signalled.session()));
}

INSTANTIATE_TEST_SUITE_P(Types, EndingSignalTest,
                         testing::Values(SignalCase{"LinuxTerm", "linux", SIGTERM},
                                         SignalCase{"LinuxHangUp", "linux", SIGHUP},
                                         SignalCase{"Vt100Term", "vt100", SIGTERM},
                                         SignalCase{"Vt220Term", "vt220", SIGTERM},
                                         SignalCase{"Vt220HangUp", "vt220", SIGHUP}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace lexibox::e2e
