// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox::test_support {

// Root may write where no one else may, so a test of a refused write must not
// run as root. Under root this runs the current test again in a child process
// of the test program as the unprivileged user nobody (through setpriv) and
// reports that child's result as a failure or success of this test; it then
// returns true and the caller returns at once. As any other user it does
// nothing and returns false.
bool rerunWithoutRoot();

}  // namespace lexibox::test_support
