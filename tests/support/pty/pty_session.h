// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "support/pty/key_sequences.h"
#include "support/pty/screen_snapshot.h"
#include "support/pty/terminal_modes.h"
#include "support/pty/virtual_terminal.h"
#include "support/scratch_directory.h"

namespace lexibox::e2e {

// The program the end-to-end tests run: LEXIBOX_BINARY from the environment
// when it is set (an installed /usr/bin/lexibox, for instance), else the one
// this build made. A relative path is taken from the test's own directory.
std::string programUnderTest();

// One step of typing: bytes as they are, or a named key.
using Input = std::variant<std::string, KeyName>;

// How to start a session; the defaults are the program in a fresh directory
// on an 80x25 xterm under a UTF-8 locale.
struct SessionOptions {
  std::vector<std::string> command;  // empty: programUnderTest(), without arguments
  std::filesystem::path directory;   // empty: a fresh temporary directory, removed at the end
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  std::string lang = "C.UTF-8";
  // Further variables, set last (LD_PRELOAD and FAKETIME, ALSA_CONFIG_PATH, ...).
  std::vector<std::pair<std::string, std::string>> environment;
};

// The program under test with `arguments`, started in `directory`.
SessionOptions startedIn(const std::filesystem::path& directory,
                         const std::vector<std::string>& arguments);

// A program running in a pseudo-terminal whose screen is read through a
// VirtualTerminal. Output is read only while the session types or waits, so
// every check sees the screen as of the last wait. The child is killed when
// the session ends.
class PtySession {
 public:
  // Generous, because a loaded machine or a sanitizer build can be slow; a wait
  // that succeeds returns as soon as its condition holds.
  static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{20000};

  explicit PtySession(const SessionOptions& options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Sends bytes as they are: plain text, UTF-8, or any escape sequence.
  void type(std::string_view bytes);
  // Sends the xterm sequence of `key`; after a lone Esc it waits long enough
  // for the program to take it as Esc and not as the start of a sequence.
  void press(KeyName key);
  // Sends as many of `bytes` as the terminal takes at once, without waiting;
  // returns how many it took.
  std::size_t typeWhatFits(std::string_view bytes);
  // Types each step in order.
  void perform(const std::vector<Input>& steps);
  // Types a key script (see support/key_script.h) with the bytes an xterm
  // sends, pausing after a lone Esc as `press` does.
  void typeKeys(std::string_view script);

  // Each reads the child's output until the condition holds; on timeout the
  // failure carries the whole screen. Rows are compared as shown, without
  // trailing blanks on either side.
  testing::AssertionResult waitUntil(std::string_view what, const std::function<bool()>& condition,
                                     std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
  testing::AssertionResult waitForRow(int row, std::string_view text,
                                      std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
  testing::AssertionResult waitForRowContaining(
      int row, std::string_view text, std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
  testing::AssertionResult waitForCursor(int row, int column,
                                         std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
  testing::AssertionResult waitForExit(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
  // Waits for the child to end without reading any of its output, as a
  // terminal whose reader has stopped; fails when it is still running at
  // `timeout`. Nothing it wrote has reached the screen model afterwards.
  testing::AssertionResult waitForExitUnread(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
  // Output the child wrote that nobody has read yet (the terminal's output queue).
  std::size_t unreadOutput() const;
  // Bytes the child has handed to write() so far, to its terminal or elsewhere.
  std::size_t bytesWritten() const;
  // The calls of write() the child has made so far, to its terminal or elsewhere.
  std::size_t writeCalls() const;
  // True while the child is blocked writing to its standard output, as when
  // its terminal takes no more.
  bool blockedWritingOutput() const;
  // Waits, without reading, until `condition` holds or the child ends; false
  // when `timeout` passes first.
  bool waitUnread(const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
  // Reads output for the whole of `duration` while the child runs on.
  void readFor(std::chrono::milliseconds duration);
  // Reads output until none has arrived for `quiet` (at most `timeout` in all).
  void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds{150},
              std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);

  const VirtualTerminal& terminal() const { return *terminal_; }
  std::string rowText(int row) const { return terminal_->rowText(row); }
  ScreenSnapshot snapshot() const { return terminal_->snapshot(); }
  // The screen, the cursor and the child's state, for failure messages.
  std::string describe() const;
  std::size_t bytesReceived() const { return bytesReceived_; }
  // Every byte the child wrote that was read so far, exactly as it came.
  const std::string& rawOutput() const { return rawOutput_; }
  // Bytes typed that the program has not read yet (the terminal's input queue).
  std::size_t unreadInput() const;
  // Reads output until the program has read every byte typed so far.
  testing::AssertionResult waitForInputTaken(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);

  pid_t pid() const { return pid_; }
  // True until the child has been seen to end.
  bool running();
  // The raw waitpid status once the child has ended.
  std::optional<int> waitStatus() const { return waitStatus_; }
  // The exit status once the child has ended by itself.
  std::optional<int> exitCode() const;
  void sendSignal(int signal) const;
  // Closes the terminal's master side, as when a terminal window is closed:
  // the child's terminal hangs up. Nothing is read or typed afterwards.
  void hangUp();
  // Gives the terminal a new size; the kernel then sends SIGWINCH to the child.
  void resize(int rows, int columns);
  // User plus system time of the child so far, in clock ticks.
  long cpuTicks() const;

  // The terminal modes before the child started, and as they are now.
  const termios& modesAtStart() const { return modesAtStart_; }
  termios currentModes() const;

  const std::filesystem::path& directory() const { return directory_; }
  // Writes `bytes` exactly into the file `name` of the session's directory.
  void writeFile(const std::string& name, std::string_view bytes) const;
  // The exact bytes of the file `name` of the session's directory; throws if it is missing.
  std::string readFile(const std::string& name) const;

 private:
  void start(const SessionOptions& options);
  std::size_t ioCounter(std::string_view name) const;
  // Reads what is available, waiting at most `timeout` for the first byte.
  bool pump(std::chrono::milliseconds timeout);
  void reap(int flags);
  void writeToTerminal(std::string_view bytes);

  std::filesystem::path directory_;
  // The directory made for the session when none was given; it goes, with
  // all it holds, after the child has been ended.
  std::optional<test_support::ScratchDirectory> ownDirectory_;
  int master_ = -1;
  int slave_ = -1;  // kept open so that the modes can be read after the child is gone
  pid_t pid_ = -1;
  std::optional<int> waitStatus_;
  termios modesAtStart_{};
  std::size_t bytesReceived_ = 0;
  std::string rawOutput_;
  std::unique_ptr<VirtualTerminal> terminal_;
};

// Makes the terminal's reader stop: resizes it at most `resizes` times
// without reading, each time until the program has drawn for it (it wrote
// more) or is blocked on the full terminal; true as soon as it is seen
// blocked writing.
bool fillByResizing(PtySession& session, int resizes);

}  // namespace lexibox::e2e
