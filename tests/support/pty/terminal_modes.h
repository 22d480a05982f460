// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

namespace lexibox::e2e {

// Equal when the flags and control characters of both agree; otherwise names what differs.
testing::AssertionResult sameModes(const termios& expected, const termios& actual);

}  // namespace lexibox::e2e
