// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace lexibox::e2e {

// The keys a test can press by name, beyond plain text.
enum class KeyName {
  Enter,
  Escape,
  Backspace,
  Tab,
  ShiftTab,
  CtrlC,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Insert,
  Delete,
  PageUp,
  PageDown,
  CtrlLeft,
  CtrlRight,
  CtrlHome,
  CtrlEnd,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// The bytes an xterm sends for `key` in its default (normal cursor-key) mode.
std::string_view keySequence(KeyName key);

}  // namespace lexibox::e2e
