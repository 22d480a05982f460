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

#include "posix/ending_signals.h"
#include "posix/write_all.h"

namespace lexibox {
namespace {

constexpr std::size_t MOST_SIGNALS = 2 * SignalList::CAPACITY;

// Room for the handler when the program's own stack is used up.
constexpr std::size_t HANDLER_STACK_BYTES = 64 * 1024;

struct UndoBytes {
  std::array<char, TerminalRestore::UNDO_CAPACITY> bytes{};
  std::size_t length = 0;
};

// One registered ending hook; `hook` is set last and cleared first, so a
// signal sees either nothing or a hook with its context.
struct HookSlot {
  std::atomic<TerminalRestore::EndingHook> hook{nullptr};
  std::atomic<void*> context{nullptr};
};

// A signal handler can reach nothing but file-scope data, and may only use
// async-signal-safe calls: so what it needs is prepared here in advance. The
// undo bytes are double-buffered: a new string is copied into the buffer not
// in use, and only then does `current` point at it, so that a signal always
// finds one complete string.
struct PreparedRestore {
  int fd = -1;
  termios modes{};
  std::array<UndoBytes, 2> undo{};
  std::atomic<int> current{0};
  std::array<char, TerminalRestore::NOTICE_CAPACITY> notice{};
  std::atomic<std::size_t> noticeLength{0};  // 0 while the notice is being copied
  std::atomic<bool> restored{false};
  std::array<int, MOST_SIGNALS> signals{};
  std::size_t signalCount = 0;
  std::array<struct sigaction, MOST_SIGNALS> previous{};
  std::size_t installed = 0;  // handlers installed so far, in `signals` order
  std::unique_ptr<char[]> handlerStack;
  stack_t previousStack{};
};

PreparedRestore prepared;
std::array<HookSlot, TerminalRestore::HOOK_CAPACITY> endingHooks;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free &&
                  std::atomic<TerminalRestore::EndingHook>::is_always_lock_free &&
                  std::atomic<void*>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

// Sets the saved modes again at once, going on after an interruption; false
// when the terminal refuses them. Not waiting for the output to drain is what
// keeps a terminal that stopped reading from holding the end up.
// Async-signal-safe.
bool setSavedModes() {
  int result = 0;
  do {
    result = tcsetattr(prepared.fd, TCSANOW, &prepared.modes);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// The restore itself, the same for every path; it runs once. The notice
// goes last, so that it stands below whatever the terminal shows once it is
// back. Async-signal-safe.
bool restoreOnce(const timespec& deadline) {
  if (prepared.restored.exchange(true)) return true;
  const UndoBytes& undo = prepared.undo[static_cast<std::size_t>(prepared.current.load())];
  writeAllBefore(STDOUT_FILENO, std::string_view(undo.bytes.data(), undo.length), deadline);
  const bool modesBack = setSavedModes();
  writeAllBefore(STDERR_FILENO, std::string_view(prepared.notice.data(), prepared.noticeLength),
                 deadline);
  return modesBack;
}

void runEndingHooks(const timespec& deadline) {
  for (const HookSlot& slot : endingHooks) {
    const TerminalRestore::EndingHook hook = slot.hook.load();
    if (hook != nullptr) hook(slot.context.load(), deadline);
  }
}

void onEndingSignal(int signal) {
  const int savedErrno = errno;
  const timespec deadline = monotonicDeadlineIn(TerminalRestore::RESTORE_BUDGET_MS);
  restoreOnce(deadline);
  runEndingHooks(deadline);
  errno = savedErrno;
  // The handler was installed with SA_RESETHAND and SA_NODEFER: raising the
  // signal again now ends the process the way the sender, or the fault, asked for.
  raise(signal);
}

void collectSignals() {
  prepared.signalCount = 0;
  for (const SignalList* list : {&asynchronousEndingSignals(), &synchronousFaultSignals()}) {
    for (const int signal : *list) prepared.signals[prepared.signalCount++] = signal;
  }
}

// Puts back the dispositions of the handlers installed so far.
void uninstallHandlers() {
  while (prepared.installed > 0) {
    --prepared.installed;
    sigaction(prepared.signals[prepared.installed], &prepared.previous[prepared.installed],
              nullptr);
  }
}

// The handler runs with all the restore's signals held back, so that a second
// one cannot cut into the restore.
void installHandlers() {
  collectSignals();
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t index = 0; index < prepared.signalCount; ++index) {
    sigaddset(&action.sa_mask, prepared.signals[index]);
  }
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  const SignalList& fromOutside = asynchronousEndingSignals();
  for (std::size_t index = 0; index < prepared.signalCount; ++index) {
    const int signal = prepared.signals[index];
    struct sigaction& previous = prepared.previous[prepared.installed];
    if (sigaction(signal, &action, &previous) != 0) {
      throw std::system_error(errno, std::generic_category(), "installing a signal handler");
    }
    ++prepared.installed;
    // A signal ignored by whoever started the program (nohup, a background
    // job) stays ignored.
    if (fromOutside.contains(signal) && previous.sa_handler == SIG_IGN) {
      sigaction(signal, &previous, nullptr);
    }
  }
}

// The stack is left uninitialised: zeroing it would make all its pages
// resident at every start, for a handler that most runs never enter; the
// kernel hands each page over when a handler first reaches it.
void installHandlerStack() {
  prepared.handlerStack = std::make_unique_for_overwrite<char[]>(HANDLER_STACK_BYTES);
  stack_t stack{};
  stack.ss_sp = prepared.handlerStack.get();
  stack.ss_size = HANDLER_STACK_BYTES;
  if (sigaltstack(&stack, &prepared.previousStack) != 0) {
    prepared.handlerStack.reset();
    throw std::system_error(errno, std::generic_category(), "setting up the signal stack");
  }
}

}  // namespace

TerminalRestore::TerminalRestore(int fd) {
  if (prepared.fd != -1) throw std::logic_error("the terminal restore is already installed");
  if (tcgetattr(fd, &prepared.modes) != 0) {
    throw std::runtime_error("cannot read the terminal modes");
  }
  prepared.fd = fd;
  prepared.undo[0].length = 0;
  prepared.current.store(0);
  prepared.noticeLength.store(0);
  prepared.restored.store(false);
  try {
    installHandlerStack();
    installHandlers();
  } catch (...) {
    uninstallHandlers();
    if (prepared.handlerStack) sigaltstack(&prepared.previousStack, nullptr);
    prepared.handlerStack.reset();
    prepared.fd = -1;
    throw;
  }
}

TerminalRestore::~TerminalRestore() {
  restore();
  uninstallHandlers();
  sigaltstack(&prepared.previousStack, nullptr);
  prepared.handlerStack.reset();
  prepared.fd = -1;
}

void TerminalRestore::setUndoBytes(std::string_view bytes) {
  const int next = 1 - prepared.current.load();
  UndoBytes& spare = prepared.undo[static_cast<std::size_t>(next)];
  spare.length = std::min(bytes.size(), UNDO_CAPACITY);
  std::memcpy(spare.bytes.data(), bytes.data(), spare.length);
  prepared.current.store(next);
}

void TerminalRestore::setEndingNotice(std::string_view line) {
  prepared.noticeLength.store(0);
  const std::size_t length = std::min(line.size(), NOTICE_CAPACITY);
  std::memcpy(prepared.notice.data(), line.data(), length);
  prepared.noticeLength.store(length);
}

bool TerminalRestore::restore() const {
  return restoreOnce(monotonicDeadlineIn(RESTORE_BUDGET_MS));
}

bool TerminalRestore::addEndingHook(EndingHook hook, void* context) {
  for (HookSlot& slot : endingHooks) {
    if (slot.hook.load() != nullptr) continue;
    slot.context.store(context);
    slot.hook.store(hook);
    return true;
  }
  return false;
}

void TerminalRestore::removeEndingHook(EndingHook hook, void* context) {
  for (HookSlot& slot : endingHooks) {
    if (slot.hook.load() == hook && slot.context.load() == context) slot.hook.store(nullptr);
  }
}

}  // namespace lexibox
