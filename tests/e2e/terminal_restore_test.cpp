// SPDX-License-Identifier: MIT
// The terminal comes back as it was found on every way out of the program:
// an exit while the sound device hangs, a SIGTERM at any moment while the
// cursor changes its shape, and a fault inside the program.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/menu_layout.h"
#include "support/pty/pty_session.h"
#include "support/pty/terminal_given_back.h"
#include "support/scratch_directory.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A directory of the test's own, removed at the end.
class TestDirectory : public test_support::ScratchDirectory {
 public:
  TestDirectory() : ScratchDirectory(Entered::No) {}
};

::testing::AssertionResult endedBy(const PtySession& session, int signal) {
  const int status = session.waitStatus().value_or(0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == signal) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "wait status " << status << ", expected signal " << signal;
}

// A sound device that never takes a sample: ALSA's default is a file plugin
// whose file is a FIFO that nobody reads, so opening or writing it blocks.
SessionOptions withStalledSound(const fs::path& directory) {
  std::ofstream(directory / ".asoundrc")
      << "pcm.!default { type file; slave.pcm \"null\"; file \"stall.fifo\"; format \"raw\" }\n";
  if (::mkfifo((directory / "stall.fifo").c_str(), 0600) != 0)
    throw std::runtime_error("cannot make the FIFO");
  SessionOptions options;
  options.directory = directory;
  options.environment = {{"HOME", directory.string()}};
  return options;
}

TEST(TerminalRestoreTest, ExitWithAStalledSoundDeviceEndsAndGivesTheTerminalBack) {
  TestDirectory directory;
  PtySession session(withStalledSound(directory.path()));
  ASSERT_TRUE(session.waitForRowContaining(test_menu::PROMPT_ROW, test_menu::CHOICE_PROMPT_SHOWN));
  session.type("c\r");
  ASSERT_TRUE(session.waitForRowContaining(6, "Word:"));
  session.type("w");  // its click opens the device, which hangs from then on
  ASSERT_TRUE(session.waitForRowContaining(6, "Word: w"));
  session.type("\r");
  ASSERT_TRUE(session.waitForRowContaining(7, "Definition:"));
  session.type("d\r");
  ASSERT_TRUE(session.waitForRowContaining(10, "Word:"));
  session.type("\r");
  ASSERT_TRUE(session.waitForRowContaining(12, "Filename to save under"));
  session.type("\r");
  ASSERT_TRUE(session.waitForRowContaining(test_menu::PROMPT_ROW, test_menu::CHOICE_PROMPT_SHOWN));
  session.type("e\r");
  // The deadline only catches a hang: the exit itself is measured by the benchmarks.
  ASSERT_TRUE(session.waitForExit()) << session.describe();
  EXPECT_EQ(session.exitCode(), 0);
  EXPECT_TRUE(terminalGivenBack(session));
}

// The keys of one round trip between the prompt and the field, each of which
// changes the cursor: insert mode (block), overwrite mode (underline), the
// field (hidden, its own block drawn), and back to the menu's prompt.
constexpr std::array<const char*, 4> SHAPE_CHANGING_KEYS{"\x1b[2~", "\x1b[2~", "c\r", "\r"};
constexpr int SIGNAL_ROUNDS = 40;

TEST(TerminalRestoreTest, SigtermAtRandomMomentsWhileTheCursorChangesShape) {
  std::random_device seedSource;
  const unsigned seed = seedSource();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 1; round <= SIGNAL_ROUNDS; ++round) {
    const milliseconds moment(random() % 300);
    SCOPED_TRACE("round " + std::to_string(round) + ", after " + std::to_string(moment.count()) +
                 " ms");
    PtySession session;
    const auto at = std::chrono::steady_clock::now() + moment;
    for (std::size_t key = 0; std::chrono::steady_clock::now() < at; ++key) {
      session.type(SHAPE_CHANGING_KEYS[key % SHAPE_CHANGING_KEYS.size()]);
      session.readFor(milliseconds(1 + random() % 4));
    }
    session.sendSignal(SIGTERM);
    ASSERT_TRUE(session.waitForExit());
    EXPECT_TRUE(endedBy(session, SIGTERM));
    ASSERT_TRUE(terminalGivenBack(session));
  }
}

// Resizes that make the program draw its whole screen again, at most: a few
// hundred fill the terminal's buffers (their size depends on the kernel), and
// the filling stops as soon as the program is blocked writing.
constexpr int RESIZES_THAT_FILL_THE_TERMINAL = 4000;

// The terminal's reader stops after the menu and the resizes' redraws fill
// its output, so the program blocks writing; an ending signal must still end
// it, with the modes given back. The wait only guards against a hang: how
// long the end takes is a benchmark's figure.
TEST(TerminalRestoreTest, AnEndingSignalEndsTheProgramWhenTheTerminalStoppedReading) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    PtySession session;
    ASSERT_TRUE(
        session.waitForRowContaining(test_menu::PROMPT_ROW, test_menu::CHOICE_PROMPT_SHOWN));
    ASSERT_TRUE(fillByResizing(session, RESIZES_THAT_FILL_THE_TERMINAL))
        << session.unreadOutput() << " bytes unread";
    session.sendSignal(signal);
    ASSERT_TRUE(session.waitForExitUnread()) << session.describe();
    EXPECT_TRUE(endedBy(session, signal));
    // The modes alone: nothing written since the reader stopped reaches the screen.
    EXPECT_TRUE(sameModes(session.modesAtStart(), session.currentModes()));
  }
}

struct FaultCase {
  const char* name;
  const char* answer;  // what the probe is told to do at its prompt
  int signal;          // the signal the fault raises
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
  *out << fault.name;
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, RestoresTheTerminalBeforeTheDefaultAction) {
  SessionOptions options;
  options.command = {LEXIBOX_FAULT_PROBE};
  PtySession session(options);
  ASSERT_TRUE(session.waitForRowContaining(1, "Fault>"));
  ASSERT_TRUE(session.waitUntil("an underline cursor", [&] {
    return session.terminal().cursorShape() == CursorShape::Underline;
  }));
  ASSERT_FALSE(sameModes(session.modesAtStart(), session.currentModes()));
  session.type(std::string(GetParam().answer) + "\r");
  ASSERT_TRUE(session.waitForExit()) << session.describe();
  EXPECT_TRUE(endedBy(session, GetParam().signal));
  EXPECT_TRUE(terminalGivenBack(session));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest,
                         ::testing::Values(FaultCase{"NullPointer", "segv", SIGSEGV},
                                           FaultCase{"StackOverflow", "stack", SIGSEGV},
                                           FaultCase{"DivisionByZero", "fpe", SIGFPE},
                                           FaultCase{"IllegalInstruction", "ill", SIGILL},
                                           FaultCase{"BusError", "bus", SIGBUS}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace lexibox::e2e
