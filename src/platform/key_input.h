// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>

#include "keys/key.h"
#include "keys/key_decoder.h"
#include "platform/clock.h"

namespace lexibox {

// Raised when the terminal goes away under the program (its input ends or
// fails), since no key can ever come again.
struct TerminalLost : std::runtime_error {
  TerminalLost() : std::runtime_error("the terminal was closed") {}
};

// The keyboard side of a terminal: reads the bytes of one file descriptor,
// decodes them into keys, resolves a lone Esc once the input has been silent
// for the escape delay, and stops reading while too many keys wait, so that
// a paste of any length is held back by the terminal instead of in memory.
// Time comes from the clock it is given, so its timing can be tested with a
// pipe and a clock that only moves when told.
class KeyInput {
 public:
  // Decoded keys that wait at most before input is no longer read.
  static constexpr std::size_t MOST_WAITING_KEYS = 4096;

  // Reads keys from `fd`, which stays the caller's.
  KeyInput(int fd, Clock& clock);

  // The decoder, to teach it the terminal's own sequences.
  KeyDecoder& decoder() { return decoder_; }

  // Makes every wait also watch `fd` (a wake-up such as a resize) and call
  // `onReadable` when it can be read.
  void alsoWatch(int fd, std::function<void()> onReadable);
  // Keys wait, in order, while `deliverable` says no (the screen is hidden).
  void holdKeysUnless(std::function<bool()> deliverable);

  // The next key at once, or nothing when none is ready.
  std::optional<Key> pollKey();
  // Waits up to `timeout` for a key; true when one is ready. The key stays.
  bool waitForKey(std::chrono::milliseconds timeout);
  // Waits for and returns the next key.
  Key readKey();
  // Drops the decoded keys, the held bytes and whatever input is waiting.
  void discardPendingKeys();

  // How many decoded keys wait to be taken.
  std::size_t waitingKeys() const { return decoder_.readyKeys(); }

 private:
  // What a wait for input ended with.
  enum class Woken { Nothing, Input, Other };

  bool keyReady() const;
  // Waits up to `timeout` (negative: for ever) and takes what arrived.
  Woken readInput(std::chrono::milliseconds timeout);
  void readBytes();
  void resolveHeldBytesIfSilent();
  void resolveHeldBytesNow();
  std::chrono::milliseconds escapeTimeLeft() const;
  // Waits for input up to `limit` (nothing: for ever), and no longer than
  // held bytes may wait, which it then resolves. True when the wait ran to
  // `limit` with nothing read.
  bool waitForInput(std::optional<std::chrono::milliseconds> limit);

  int fd_;
  Clock& clock_;
  KeyDecoder decoder_;
  std::chrono::nanoseconds lastByte_{};
  int otherFd_ = -1;
  std::function<void()> onOtherReadable_;
  std::function<bool()> deliverable_;
};

}  // namespace lexibox
