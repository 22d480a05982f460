// SPDX-License-Identifier: MIT
#include "platform/key_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace lexibox {
namespace {

using std::chrono::milliseconds;

// Bytes taken from the terminal in one read. Marks that arrive in the same
// read as their letter are joined to it, so a read is never cut smaller.
constexpr std::size_t READ_SIZE = 256;

int toPollTimeout(milliseconds timeout) {
  if (timeout < milliseconds::zero()) return -1;
  return static_cast<int>(std::min<milliseconds::rep>(timeout.count(), 1'000'000));
}

}  // namespace

KeyInput::KeyInput(int fd, Clock& clock) : fd_(fd), clock_(clock) {}

void KeyInput::alsoWatch(int fd, std::function<void()> onReadable) {
  otherFd_ = fd;
  onOtherReadable_ = std::move(onReadable);
}

void KeyInput::holdKeysUnless(std::function<bool()> deliverable) {
  deliverable_ = std::move(deliverable);
}

std::optional<Key> KeyInput::pollKey() {
  readInput(milliseconds::zero());
  resolveHeldBytesIfSilent();
  if (!keyReady()) return std::nullopt;
  return decoder_.nextKey();
}

bool KeyInput::waitForKey(milliseconds timeout) {
  const auto deadline = clock_.now() + timeout;
  for (;;) {
    resolveHeldBytesIfSilent();
    if (keyReady()) return true;
    const auto remaining =
        std::max(milliseconds::zero(), std::chrono::ceil<milliseconds>(deadline - clock_.now()));
    if (waitForInput(remaining)) {
      resolveHeldBytesIfSilent();
      return keyReady();
    }
  }
}

Key KeyInput::readKey() {
  for (;;) {
    resolveHeldBytesIfSilent();
    if (keyReady()) {
      if (const std::optional<Key> key = decoder_.nextKey()) return *key;
    }
    waitForInput(std::nullopt);
  }
}

void KeyInput::discardPendingKeys() {
  decoder_.clear();
  pollfd input{fd_, POLLIN, 0};
  std::array<char, READ_SIZE> buffer;
  while (poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0) {
    if (read(fd_, buffer.data(), buffer.size()) <= 0) break;
  }
}

bool KeyInput::keyReady() const {
  return decoder_.hasKey() && (!deliverable_ || deliverable_());
}

// A wait that ends with nothing read after exactly the escape time left
// proves the silence by itself, so held bytes are resolved without asking
// the clock again.
bool KeyInput::waitForInput(std::optional<milliseconds> limit) {
  const bool held = decoder_.waiting();
  const milliseconds escape = held ? escapeTimeLeft() : milliseconds::max();
  const bool escapeFirst = held && (!limit || escape < *limit);
  const milliseconds wait = escapeFirst ? escape : limit.value_or(milliseconds(-1));
  if (readInput(wait) != Woken::Nothing) return false;
  if (!escapeFirst) return true;
  resolveHeldBytesNow();
  return false;
}

// Input is read only while the keys not yet taken stay below their bound;
// beyond it they wait in the terminal's own buffer, which holds the writer
// back, so that a paste of any length keeps memory flat and the program
// drops nothing itself. Bytes that waited there lose their timing: an Esc
// and the key after it may then arrive as one Alt key.
KeyInput::Woken KeyInput::readInput(milliseconds timeout) {
  const bool takeInput = decoder_.readyKeys() < MOST_WAITING_KEYS;
  std::array<pollfd, 2> fds{{{takeInput ? fd_ : -1, POLLIN, 0}, {otherFd_, POLLIN, 0}}};
  if (poll(fds.data(), fds.size(), toPollTimeout(timeout)) < 0) {
    // A signal cut the wait short: the caller waits again.
    if (errno == EINTR) return Woken::Other;
    throw std::system_error(errno, std::generic_category(), "waiting for a key");
  }
  Woken woken = Woken::Nothing;
  if ((fds[1].revents & POLLIN) != 0) {
    if (onOtherReadable_) onOtherReadable_();
    woken = Woken::Other;
  }
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    readBytes();
    woken = Woken::Input;
  }
  return woken;
}

void KeyInput::readBytes() {
  std::array<char, READ_SIZE> buffer;
  const ssize_t count = read(fd_, buffer.data(), buffer.size());
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (count <= 0) throw TerminalLost();
  decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
  lastByte_ = clock_.now();
}

void KeyInput::resolveHeldBytesIfSilent() {
  if (!decoder_.waiting()) return;
  decoder_.elapsed(std::chrono::duration_cast<milliseconds>(clock_.now() - lastByte_));
}

void KeyInput::resolveHeldBytesNow() {
  decoder_.elapsed(KeyDecoder::ESCAPE_DELAY);
}

milliseconds KeyInput::escapeTimeLeft() const {
  const auto silent = clock_.now() - lastByte_;
  return std::max(milliseconds::zero(),
                  std::chrono::ceil<milliseconds>(KeyDecoder::ESCAPE_DELAY - silent));
}

}  // namespace lexibox
