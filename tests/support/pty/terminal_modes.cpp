// SPDX-License-Identifier: MIT
#include "support/pty/terminal_modes.h"

#include <sstream>
#include <string>

namespace lexibox::e2e {

// Compares the four flag words and the control characters one by one and gathers the differences
// as text, so that one failure reports them all and an empty text means success.
testing::AssertionResult sameModes(const termios& expected, const termios& actual) {
  std::ostringstream differences;
  auto compare = [&](const char* name, unsigned long want, unsigned long got) {
    if (want != got)
      differences << name << " 0x" << std::hex << want << " became 0x" << got << "; ";
  };
  compare("c_iflag", expected.c_iflag, actual.c_iflag);
  compare("c_oflag", expected.c_oflag, actual.c_oflag);
  compare("c_cflag", expected.c_cflag, actual.c_cflag);
  compare("c_lflag", expected.c_lflag, actual.c_lflag);
  for (std::size_t index = 0; index < NCCS; ++index) {
    // std::to_string keeps the index decimal: the stream stays in hexadecimal after the first
    // difference, and would otherwise write index 10 as a.
    compare(("c_cc[" + std::to_string(index) + "]").c_str(), expected.c_cc[index],
            actual.c_cc[index]);
  }
  if (differences.str().empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "terminal modes differ: " << differences.str();
}

}  // namespace lexibox::e2e
