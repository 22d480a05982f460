// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>

#include "keys/key.h"

namespace lexibox {

class Screen;

// The keyboard and the display: shows the screen model and delivers keys in
// the PC key model. Implemented by the curses backend and the scripted one.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Makes the real display show `screen` (cells, cursor position and look),
  // sending only what changed since the last call.
  virtual void present(const Screen& screen) = 0;

  // Returns the next pending key at once, or nothing when none is waiting.
  virtual std::optional<Key> pollKey() = 0;

  // Waits until a key is pending or `timeout` has passed; true when a key is
  // pending. The key stays pending for the next pollKey/readKey.
  virtual bool waitForKey(std::chrono::milliseconds timeout) = 0;

  // Waits for and returns the next key.
  virtual Key readKey() = 0;

  // Throws away every key typed ahead.
  virtual void discardPendingKeys() = 0;

  // Sounds the terminal's bell; returns at once.
  virtual void ringBell() = 0;
};

}  // namespace lexibox
