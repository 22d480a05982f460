#include "platform/terminal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "posix/write_all.h"

namespace lexibox {
namespace {

constexpr std::array<int, 5> ENDING_SIGNALS{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT};

// A signal handler can reach nothing but file-scope data, and may only use
// async-signal-safe calls: so the state it needs lives here, prepared in
// advance, and `armed` tells it when the state is complete.
struct RestoreState {
  volatile std::sig_atomic_t armed = 0;
  int fd = -1;
  termios modes{};
  std::array<char, TerminalRestore::UNDO_CAPACITY> undo{};
  std::size_t undoLength = 0;
  std::array<struct sigaction, ENDING_SIGNALS.size()> previous{};
};

RestoreState state;

// Sets the saved modes again, going on after an interruption; false when the
// terminal refuses them. Async-signal-safe.
bool setSavedModes() {
  int result = 0;
  do {
    result = tcsetattr(state.fd, TCSADRAIN, &state.modes);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

void onEndingSignal(int signal) {
  const int savedErrno = errno;
  if (state.armed) {
    state.armed = 0;
    writeAll(STDOUT_FILENO, std::string_view(state.undo.data(), state.undoLength));
    setSavedModes();
  }
  errno = savedErrno;
  // The handler was installed with SA_RESETHAND and SA_NODEFER: raising the
  // signal again now ends the process the way the sender asked for.
  raise(signal);
}

}  // namespace

TerminalRestore::TerminalRestore(int fd) {
  if (state.fd != -1) throw std::logic_error("the terminal restore is already installed");
  if (tcgetattr(fd, &state.modes) != 0) throw std::runtime_error("cannot read the terminal modes");
  state.fd = fd;
  state.undoLength = 0;
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
  for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
    if (sigaction(ENDING_SIGNALS[i], &action, &state.previous[i]) != 0) {
      const int error = errno;
      while (i-- > 0) sigaction(ENDING_SIGNALS[i], &state.previous[i], nullptr);
      state.fd = -1;
      throw std::system_error(error, std::generic_category(), "installing a signal handler");
    }
    // A signal ignored by whoever started the program (nohup, a background
    // job) stays ignored.
    if (state.previous[i].sa_handler == SIG_IGN) {
      sigaction(ENDING_SIGNALS[i], &state.previous[i], nullptr);
    }
  }
  state.armed = 1;
}

TerminalRestore::~TerminalRestore() {
  state.armed = 0;
  for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
    sigaction(ENDING_SIGNALS[i], &state.previous[i], nullptr);
  }
  restoreModes();
  state.fd = -1;
}

void TerminalRestore::setUndoBytes(std::string_view bytes) {
  state.armed = 0;
  state.undoLength = std::min(bytes.size(), UNDO_CAPACITY);
  std::memcpy(state.undo.data(), bytes.data(), state.undoLength);
  state.armed = 1;
}

bool TerminalRestore::restoreModes() const {
  return setSavedModes();
}

}  // namespace lexibox
