// SPDX-License-Identifier: MIT
// The harness checked against itself with trivial children, so that a failing
// test of the program points at the program and not at the harness.
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/pty/plain_run.h"
#include "support/pty/pty_session.h"
#include "support/pty/terminal_given_back.h"

namespace lexibox::e2e {
namespace {

using std::chrono::milliseconds;

// The script's own exit status becomes the child's, and the options not set here keep their
// defaults, which the tests below rely on: 25 rows of 80 columns, LANG C.UTF-8 and a fresh
// directory.
SessionOptions shell(const std::string& script) {
  SessionOptions options;
  options.command = {"/bin/sh", "-c", script};
  return options;
}

// No shell stands between, so the session's pid and its signals concern the named program itself,
// as the tests with cat and sleep need.
SessionOptions command(std::vector<std::string> argv) {
  SessionOptions options;
  options.command = std::move(argv);
  return options;
}

// The bytes are printf's format, not an argument to one: a percent sign or a backslash in them
// would be interpreted. Callers therefore pass real escape bytes and no percent signs.
SessionOptions printing(const std::string& bytes) {
  return command({"printf", bytes});
}

TEST(PtySessionScreen, RowsAreTrimmedUtf8AndTheCursorFollowsTheOutput) {
  // The x goes to row 5, column 7, hence six blanks before it. The last move goes to row 3, column
  // 1, where seven bytes of UTF-8 fill four cells and leave the cursor in column 5.
  PtySession session(printing("hello  \r\n\x1b[5;7Hx\x1b[3;1H\xc3\xa9\xe2\x94\x80 z"));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.rowText(1), "hello");
  EXPECT_EQ(session.rowText(2), "");
  EXPECT_EQ(session.rowText(3), "\xc3\xa9\xe2\x94\x80 z");
  EXPECT_EQ(session.rowText(5), "      x");
  // Cells are addressed by row and column from 1 and hold code points, while rowText gives the
  // same cells as UTF-8.
  EXPECT_EQ(session.terminal().cell(3, 1), U'\u00e9');
  EXPECT_EQ(session.terminal().cell(3, 2), U'\u2500');
  EXPECT_EQ(session.terminal().cell(3, 3), U' ');
  EXPECT_EQ(session.terminal().cursor(), (CursorPosition{3, 5}));
  EXPECT_EQ(session.snapshot().rows.size(), 25u);
}

// The state expected once the whole output has been taken in. Each case gets a new session, so it
// starts from a visible block cursor, which the case with no output pins down.
struct CursorCase {
  const char* output;
  bool visible;
  CursorShape shape;
};

TEST(PtySessionScreen, CursorVisibilityAndShapeFollowTheirSequences) {
  const CursorCase cases[] = {
      {"", true, CursorShape::Block},
      {"\x1b[?25l", false, CursorShape::Block},
      {"\x1b[?25l\x1b[?25h", true, CursorShape::Block},
      // Both modes of one sequence must count, although libvterm 0.1.4 takes only the first.
      {"\x1b[?25l\x1b[?12;25h", true, CursorShape::Block},
      {"\x1b[4 q", true, CursorShape::Underline},
      {"\x1b[4 q\x1b[2 q", true, CursorShape::Block},
      {"\x1b[6 q", true, CursorShape::Bar},
  };
  for (const CursorCase& check : cases) {
    // Printing a std::string escapes the control bytes; a bare char pointer would be printed with
    // its address as well.
    SCOPED_TRACE(testing::PrintToString(std::string(check.output)));
    PtySession session(printing(check.output));
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.terminal().cursorVisible(), check.visible);
    EXPECT_EQ(session.terminal().cursorShape(), check.shape);
  }
}

TEST(PtySessionScreen, CountsBytesBellsAndAnswersQueries) {
  // Raw mode is needed because the terminal's answer has no newline, so a line-buffered read would
  // never hand it to head; without -echo the answer would also come back as output. After "ab" the
  // cursor is in column 3, so the answer is ESC[1;3R, the six bytes head waits for.
  PtySession session(shell("stty raw -echo; printf 'ab\\a\\a\\033[6n'; head -c 6 > reply"));
  ASSERT_TRUE(session.waitForExit());
  // Two letters, two bells and the four bytes of the query.
  EXPECT_EQ(session.bytesReceived(), 8u);
  EXPECT_EQ(session.terminal().bellCount(), 2);
  EXPECT_EQ(session.readFile("reply"), "\x1b[1;3R");
}

struct AltScreenCase {
  const char* name;
  const char* script;
};

TEST(PtySessionScreen, KeepsTheAlternateScreenAsItWasLeft) {
  const AltScreenCase cases[] = {
      {"one sequence", "printf '\\033[?1049hALT\\033[?1049l'"},
      {"split over two writes", "printf '\\033[?1049hALT\\033[?10'; sleep 0.2; printf '49l'"},
      {"among other modes", "printf '\\033[?1049hALT\\033[?25;1049l'"},
  };
  // In the split case the pause falls inside the sequence, so leaving must be recognised across
  // separate reads; in the last case 1049 is the second mode of its sequence.
  for (const AltScreenCase& check : cases) {
    SCOPED_TRACE(check.name);
    PtySession session(shell(check.script));
    ASSERT_TRUE(session.waitForExit());
    // The main screen is back and empty, so the text checked below can come only from the copy
    // kept on leaving.
    EXPECT_EQ(session.rowText(1), "");
    ASSERT_TRUE(session.terminal().altScreenAtLeave().has_value());
    EXPECT_EQ(session.terminal().altScreenAtLeave()->row(1), "ALT");
  }
  // A child that ends while still on the alternate screen has not left it, so no copy is kept.
  PtySession never(printing("\x1b[?1049hALT"));
  ASSERT_TRUE(never.waitForExit());
  EXPECT_FALSE(never.terminal().altScreenAtLeave().has_value());
}

TEST(PtySessionScreen, ATimeoutReportsEveryRowAndTheCursor) {
  PtySession session(printing("first\r\n\x1b[25;1Hlast"));
  ASSERT_TRUE(session.waitForExit());
  // The child has already exited and row 1 reads "first", so this wait can only fail; the short
  // limit keeps the test quick.
  const testing::AssertionResult result = session.waitForRow(1, "never", milliseconds{100});
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("row 1 to be \"never\""), std::string::npos) << message;
  EXPECT_NE(message.find(" 1 |first|"), std::string::npos) << message;
  EXPECT_NE(message.find("25 |last|"), std::string::npos) << message;
  EXPECT_NE(message.find("cursor at row 25, column 5"), std::string::npos) << message;
  EXPECT_NE(message.find("exited with status 0"), std::string::npos) << message;
}

TEST(PtySessionInput, NamedKeysAndTextArriveAsAnXtermSendsThem) {
  const std::pair<KeyName, std::string> keys[] = {
      {KeyName::F1, "\x1bOP"},          {KeyName::F11, "\x1b[23~"},
      {KeyName::Home, "\x1b[H"},        {KeyName::End, "\x1b[F"},
      {KeyName::CtrlLeft, "\x1b[1;5D"}, {KeyName::CtrlRight, "\x1b[1;5C"},
      {KeyName::Insert, "\x1b[2~"},     {KeyName::Delete, "\x1b[3~"},
      {KeyName::Up, "\x1b[A"},          {KeyName::Escape, "\x1b"},
      {KeyName::Enter, "\r"},           {KeyName::Backspace, "\x7f"},
      {KeyName::CtrlC, "\x03"},         {KeyName::Tab, "\t"},
      {KeyName::ShiftTab, "\x1b[Z"},
  };
  std::string expected = "a\xc3\xa9";
  for (const auto& [key, bytes] : keys) expected += bytes;
  // Raw mode keeps the terminal from acting on the keys: otherwise Ctrl-C would interrupt the
  // child, Backspace would erase and Enter would become a newline. head stops after exactly the
  // expected number of bytes, so a key that sent too few would leave the child waiting.
  PtySession session(shell("stty raw -echo; printf ready; head -c " +
                           std::to_string(expected.size()) + " > keys"));
  // Keys typed before stty has run would still meet the ordinary line mode.
  ASSERT_TRUE(session.waitForRow(1, "ready"));
  session.type("a\xc3\xa9");
  for (const auto& [key, bytes] : keys) session.press(key);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.readFile("keys"), expected);
}

TEST(PtySessionProcess, StartsInItsDirectoryWithTheChosenEnvironment) {
  // These are set in the test's own process to show that the child does not inherit them: both
  // must read "none" there. They have to stay set until the session has been constructed.
  setenv("COLUMNS", "132", 1);
  setenv("LC_ALL", "C", 1);
  SessionOptions options = shell(
      "printf '%s|%s|%s|%s|%s|' \"$TERM\" \"$LANG\" \"$EXTRA\" \"${COLUMNS-none}\" "
      "\"${LC_ALL-none}\"; pwd");
  options.term = "linux";
  options.environment = {{"EXTRA", "value"}};
  PtySession session(options);
  unsetenv("COLUMNS");
  unsetenv("LC_ALL");
  ASSERT_TRUE(session.waitForExit());
  // Made canonical so that a temporary directory reached through a symbolic link still compares
  // equal to what pwd prints.
  const std::string directory = std::filesystem::canonical(session.directory()).string();
  EXPECT_EQ(session.rowText(1), "linux|C.UTF-8|value|none|none|" + directory);
  EXPECT_EQ(session.exitCode(), 0);
}

TEST(PtySessionProcess, ATemporaryDirectoryIsFreshAndRemovedAfterwards) {
  std::filesystem::path directory;
  {
    PtySession session(shell("ls -A | wc -l"));
    directory = session.directory();
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.rowText(1), "0");
  }
  // The inner block has ended the session, whose destruction removes the directory; the path was
  // copied out beforehand.
  EXPECT_FALSE(std::filesystem::exists(directory));
}

TEST(PtySessionProcess, FilesAreWrittenAndReadByteForByte) {
  const std::string bytes = "\"a\",\"b\"\r\nno end\x82\xff";
  // The child copies only once told to, after the file is written: started
  // at once, it could run before the file exists.
  PtySession session(shell("read go; cat list.vcb > copy.vcb"));
  session.writeFile("list.vcb", bytes);
  // The terminal is in its ordinary line mode here, which turns this carriage return into the
  // newline that read waits for.
  session.type("\r");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.readFile("copy.vcb"), bytes);
  EXPECT_THROW(session.readFile("missing.vcb"), std::runtime_error);
}

TEST(PtySessionProcess, ResizingReachesTheChildAndTheScreen) {
  // The trap is set before the first size is printed, so seeing "25 80" means a resize will be
  // caught. The sleeps are short because a shell runs a trap only after its current command ends.
  PtySession session(
      shell("trap 'stty size; exit 0' WINCH; stty size; while :; do sleep 0.05; done"));
  ASSERT_TRUE(session.waitForRow(1, "25 80"));
  session.resize(20, 60);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.rowText(2), "20 60");
  EXPECT_EQ(session.terminal().rows(), 20);
  EXPECT_EQ(session.terminal().columns(), 60);
  EXPECT_EQ(session.snapshot().rows.size(), 20u);
}

TEST(PtySessionProcess, ReportsExitStatusesAndSignals) {
  PtySession exits(shell("exit 3"));
  ASSERT_TRUE(exits.waitForExit());
  EXPECT_EQ(exits.exitCode(), 3);

  PtySession trapped(shell("trap 'exit 7' TERM; echo ready; while :; do sleep 0.05; done"));
  // The script prints this after setting its trap; a signal sent earlier could kill the shell
  // instead of giving status 7.
  ASSERT_TRUE(trapped.waitForRow(1, "ready"));
  trapped.sendSignal(SIGTERM);
  ASSERT_TRUE(trapped.waitForExit());
  EXPECT_EQ(trapped.exitCode(), 7);

  PtySession hungUp(command({"cat"}));
  EXPECT_TRUE(hungUp.running());
  hungUp.sendSignal(SIGHUP);
  ASSERT_TRUE(hungUp.waitForExit());
  // Death by a signal gives no exit code; the raw wait status tells which signal it was.
  EXPECT_FALSE(hungUp.exitCode().has_value());
  ASSERT_TRUE(hungUp.waitStatus().has_value());
  EXPECT_TRUE(WIFSIGNALED(*hungUp.waitStatus()));
  EXPECT_EQ(WTERMSIG(*hungUp.waitStatus()), SIGHUP);
}

TEST(PtySessionProcess, EndingTheSessionKillsARunningChild) {
  pid_t pid = 0;
  {
    PtySession session(command({"sleep", "30"}));
    pid = session.pid();
    EXPECT_TRUE(session.running());
  }
  // Signal 0 only asks whether the process exists. A killed child not yet waited for would still
  // be found, so ESRCH shows that it was reaped too.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(PtySessionProcess, TerminalModesCanBeComparedAfterTheChildIsGone) {
  PtySession untouched(shell("true"));
  ASSERT_TRUE(untouched.waitForExit());
  EXPECT_TRUE(sameModes(untouched.modesAtStart(), untouched.currentModes()));

  PtySession leftRaw(shell("stty raw -echo"));
  ASSERT_TRUE(leftRaw.waitForExit());
  const testing::AssertionResult result = sameModes(leftRaw.modesAtStart(), leftRaw.currentModes());
  EXPECT_FALSE(result);
  // Raw mode and -echo clear ICANON and ECHO, which are both local flags, so the message must name
  // that field.
  EXPECT_NE(std::string(result.message()).find("c_lflag"), std::string::npos) << result.message();
}

// What a child leaves of the terminal that it had changed, and what the
// check of the terminal given back then says (nothing when it was).
struct GivenBackCase {
  const char* script;
  // How the failure message must begin; empty means that the check must succeed.
  const char* named;
};

TEST(PtySessionProcess, TheTerminalGivenBackNamesWhatWasNot) {
  const GivenBackCase cases[] = {
      {"true", ""},
      {"printf '\\033[?1049h\\033[?25l\\033[4 q\\033[0 q\\033[?25h\\033[?1049l'", ""},
      {"stty raw -echo", "the modes differ"},
      {"printf '\\033[?1049h'", "still on the alternate screen"},
      {"printf '\\033[?25l'", "the cursor is hidden"},
      {"printf '\\033[4 q'", "the cursor's shape is underline"},
      {"printf '\\033[6 q'", "the cursor's shape is bar"},
  };
  for (const GivenBackCase& check : cases) {
    SCOPED_TRACE(check.script);
    PtySession session(shell(check.script));
    ASSERT_TRUE(session.waitForExit());
    const testing::AssertionResult result = terminalGivenBack(session);
    // For an empty name the prefix check below holds whatever the message is, so this comparison
    // decides those cases.
    EXPECT_EQ(static_cast<bool>(result), std::string_view(check.named).empty());
    EXPECT_TRUE(std::string_view(result.message()).starts_with(check.named)) << result.message();
  }
}

TEST(PtySessionProcess, CpuTimeOfABusyChildGrows) {
  PtySession idle(command({"sleep", "30"}));
  EXPECT_GE(idle.cpuTicks(), 0);
  PtySession busy(shell("while :; do :; done"));
  const long before = busy.cpuTicks();
  // Growth is measured from an earlier reading, so time used while starting does not count. The
  // loop never ends by itself; the session's end kills it.
  EXPECT_TRUE(busy.waitUntil("the busy child to use 10 ticks",
                             [&] { return busy.cpuTicks() >= before + 10; }));
}

TEST(PlainRun, CapturesBothStreamsAndTheStatusWithoutATerminal) {
  const PlainRunResult result = runWithoutTerminal(
      {"/bin/sh", "-c", "[ -t 0 ] || echo 'no terminal'; echo problem >&2; exit 4"},
      std::filesystem::temp_directory_path());
  EXPECT_EQ(result.exitCode(), 4);
  EXPECT_EQ(result.standardOutput, "no terminal\n");
  EXPECT_EQ(result.standardError, "problem\n");
}

TEST(PlainRun, KillsAChildThatOutlivesTheTimeout) {
  const PlainRunResult result = runWithoutTerminal(
      {"sleep", "30"}, std::filesystem::temp_directory_path(), "/dev/null", milliseconds{200});
  // A run stopped by the timeout has no wait status at all, which tells it apart from a child that
  // ended by itself.
  EXPECT_FALSE(result.waitStatus.has_value());
  EXPECT_FALSE(result.exitCode().has_value());
}

}  // namespace
}  // namespace lexibox::e2e
