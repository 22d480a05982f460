// SPDX-License-Identifier: MIT
#include "platform/terminal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "posix/write_all.h"

namespace lexibox {
namespace {

// Signals sent from outside, and the abort of an uncaught exception.
constexpr std::array<int, 5> ENDING_SIGNALS{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT};
// Faults of the program itself.
constexpr std::array<int, 4> FAULT_SIGNALS{SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t SIGNAL_COUNT = ENDING_SIGNALS.size() + FAULT_SIGNALS.size();

// Room for the handler when the program's own stack is used up.
constexpr std::size_t HANDLER_STACK_BYTES = 64 * 1024;

struct UndoBytes {
  std::array<char, TerminalRestore::UNDO_CAPACITY> bytes{};
  std::size_t length = 0;
};

// A signal handler can reach nothing but file-scope data, and may only use
// async-signal-safe calls: so the state it needs lives here, prepared in
// advance. The undo bytes are double-buffered: a new string is copied into
// the buffer not in use, and only then does `current` point at it, so that a
// signal always finds one complete string.
struct RestoreState {
  int fd = -1;
  termios modes{};
  std::array<UndoBytes, 2> undo{};
  std::atomic<int> current{0};
  std::atomic<bool> restored{false};
  std::array<int, SIGNAL_COUNT> signals{};
  std::array<struct sigaction, SIGNAL_COUNT> previous{};
  std::size_t installed = 0;  // handlers installed so far, in `signals` order
  std::unique_ptr<char[]> handlerStack;
  stack_t previousStack{};
};

RestoreState state;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

// Sets the saved modes again, going on after an interruption; false when the
// terminal refuses them. Async-signal-safe.
bool setSavedModes() {
  int result = 0;
  do {
    result = tcsetattr(state.fd, TCSADRAIN, &state.modes);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// The restore itself, the same for every path; it runs once. Async-signal-safe.
bool restoreOnce() {
  if (state.restored.exchange(true)) return true;
  const UndoBytes& undo = state.undo[static_cast<std::size_t>(state.current.load())];
  writeAll(STDOUT_FILENO, std::string_view(undo.bytes.data(), undo.length));
  return setSavedModes();
}

void onEndingSignal(int signal) {
  const int savedErrno = errno;
  restoreOnce();
  errno = savedErrno;
  // The handler was installed with SA_RESETHAND and SA_NODEFER: raising the
  // signal again now ends the process the way the sender, or the fault, asked for.
  raise(signal);
}

std::array<int, SIGNAL_COUNT> allSignals() {
  std::array<int, SIGNAL_COUNT> signals{};
  std::copy(ENDING_SIGNALS.begin(), ENDING_SIGNALS.end(), signals.begin());
  std::copy(FAULT_SIGNALS.begin(), FAULT_SIGNALS.end(), signals.begin() + ENDING_SIGNALS.size());
  return signals;
}

bool isEndingSignal(int signal) {
  return std::find(ENDING_SIGNALS.begin(), ENDING_SIGNALS.end(), signal) != ENDING_SIGNALS.end();
}

// Puts back the dispositions of the handlers installed so far.
void uninstallHandlers() {
  while (state.installed > 0) {
    --state.installed;
    sigaction(state.signals[state.installed], &state.previous[state.installed], nullptr);
  }
}

// The handler runs with all the restore's signals held back, so that a second
// one cannot cut into the restore.
void installHandlers() {
  state.signals = allSignals();
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : state.signals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  for (const int signal : state.signals) {
    struct sigaction& previous = state.previous[state.installed];
    if (sigaction(signal, &action, &previous) != 0) {
      throw std::system_error(errno, std::generic_category(), "installing a signal handler");
    }
    ++state.installed;
    // A signal ignored by whoever started the program (nohup, a background
    // job) stays ignored.
    if (isEndingSignal(signal) && previous.sa_handler == SIG_IGN) {
      sigaction(signal, &previous, nullptr);
    }
  }
}

void installHandlerStack() {
  state.handlerStack = std::make_unique<char[]>(HANDLER_STACK_BYTES);
  stack_t stack{};
  stack.ss_sp = state.handlerStack.get();
  stack.ss_size = HANDLER_STACK_BYTES;
  if (sigaltstack(&stack, &state.previousStack) != 0) {
    state.handlerStack.reset();
    throw std::system_error(errno, std::generic_category(), "setting up the signal stack");
  }
}

}  // namespace

TerminalRestore::TerminalRestore(int fd) {
  if (state.fd != -1) throw std::logic_error("the terminal restore is already installed");
  if (tcgetattr(fd, &state.modes) != 0) throw std::runtime_error("cannot read the terminal modes");
  state.fd = fd;
  state.undo[0].length = 0;
  state.current.store(0);
  state.restored.store(false);
  try {
    installHandlerStack();
    installHandlers();
  } catch (...) {
    uninstallHandlers();
    if (state.handlerStack) sigaltstack(&state.previousStack, nullptr);
    state.handlerStack.reset();
    state.fd = -1;
    throw;
  }
}

TerminalRestore::~TerminalRestore() {
  restoreOnce();
  uninstallHandlers();
  sigaltstack(&state.previousStack, nullptr);
  state.handlerStack.reset();
  state.fd = -1;
}

void TerminalRestore::setUndoBytes(std::string_view bytes) {
  const int next = 1 - state.current.load();
  UndoBytes& spare = state.undo[static_cast<std::size_t>(next)];
  spare.length = std::min(bytes.size(), UNDO_CAPACITY);
  std::memcpy(spare.bytes.data(), bytes.data(), spare.length);
  state.current.store(next);
}

bool TerminalRestore::restore() const {
  return restoreOnce();
}

}  // namespace lexibox
