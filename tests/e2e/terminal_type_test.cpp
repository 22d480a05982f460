// SPDX-License-Identifier: MIT
// A terminal type that cannot put the cursor on a given cell cannot show the
// screen: the program says so in one line on standard error and ends with
// status 1 before anything is drawn.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/pty/pty_session.h"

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

// Compiles `source` into a terminfo tree under `directory`.
bool compileDescription(const std::filesystem::path& directory, const std::string& source) {
  const std::filesystem::path file = directory / "description.src";
  {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) return false;
    std::fputs(source.c_str(), out);
    std::fclose(out);
  }
  const std::string command =
      "tic -x -o '" + (directory / "terminfo").string() + "' '" + file.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

TEST_P(TerminalTypeTest, IsRefusedInOneLineBeforeAnythingIsDrawn) {
  const TypeCase& c = GetParam();
  SessionOptions options;
  options.term = c.term;
  // Standard error goes to a file, so that the terminal shows only what the
  // program drew on standard output.
  options.command = {"/bin/sh", "-c", "exec \"$0\" 2>stderr.txt", programUnderTest()};
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("lexibox-type-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  if (!c.description.empty()) {
    ASSERT_TRUE(compileDescription(scratch, c.description)) << "tic failed";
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
  std::filesystem::remove_all(scratch);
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

}  // namespace
}  // namespace lexibox::e2e
