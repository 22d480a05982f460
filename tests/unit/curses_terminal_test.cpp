// SPDX-License-Identifier: MIT
#include "platform/curses_terminal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "support/scratch_directory.h"

namespace lexibox {
namespace {

// Checks how terminal types are sorted into usable, unable to address the cursor, and unknown.
// Most cases rely on the system's terminfo entries; the others bring a description, which is
// compiled into the scratch directory and found through TERMINFO before the type is probed.
struct ProbeCase {
  const char* name;
  std::string type;
  std::string description;  // terminfo source compiled first; empty: the system's entry
  TerminalType expected;
};
// GoogleTest finds this by argument lookup and prints the short name instead of the raw parameter.
void PrintTo(const ProbeCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalTypeProbe : public ::testing::TestWithParam<ProbeCase> {
 protected:
  // The variable belongs to the process, so it must not stay set for later cases, which look up
  // system entries.
  void TearDown() override { unsetenv("TERMINFO"); }
  testing::ScratchDirectory scratch;
};

TEST_P(TerminalTypeProbe, TellsWhetherTheTypeCanShowTheScreen) {
  const ProbeCase& c = GetParam();
  if (!c.description.empty()) {
    std::ofstream("entry.src") << c.description;
    // The compiled entry has to exist before the probe; a failing tic ends the case here.
    ASSERT_EQ(std::system("tic -x -o terminfo entry.src 2>/dev/null"), 0);
    setenv("TERMINFO", (scratch.path() + "/terminfo").c_str(), 1);
  }
  EXPECT_EQ(probeTerminalType(c.type.c_str()), c.expected);
}

// The two described types differ in the cup capability: with it, the cursor can be placed and the
// type is usable.
INSTANTIATE_TEST_SUITE_P(
    Types, TerminalTypeProbe,
    ::testing::Values(ProbeCase{"Xterm", "xterm-256color", "", TerminalType::Usable},
                      ProbeCase{"LinuxConsole", "linux", "", TerminalType::Usable},
                      ProbeCase{"Vt100", "vt100", "", TerminalType::Usable},
                      ProbeCase{"Dumb", "dumb", "", TerminalType::CannotAddressCursor},
                      ProbeCase{"NoSuchType", "no-such-terminal-type", "", TerminalType::Unknown},
                      ProbeCase{
                          "HardCopy", "lexibox-printer",
                          "lexibox-printer|a printing terminal,\n\thc, cols#80, bel=^G, cr=\\r,\n",
                          TerminalType::CannotAddressCursor},
                      ProbeCase{"AddressableScreen", "lexibox-screen",
                                "lexibox-screen|a screen with cursor addressing,\n"
                                "\tcols#80, lines#25, bel=^G, cr=\\r, cup=\\E[%i%p1%d;%p2%dH,\n",
                                TerminalType::Usable}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace lexibox
