// SPDX-License-Identifier: MIT
#include "support/pty/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/argument_vector.h"
#include "support/key_script.h"
#include "support/pty/process_end.h"

// Forks a program onto the slave side of a pseudo-terminal and lets a test type to it, wait for
// its screen and see how it ended. Output comes in through pump alone, which keeps the raw bytes,
// feeds the screen model and then checks whether the child has ended. The reading waits are loops
// around pump; waitUnread and waitForExitUnread keep away from it, so that the terminal can fill
// up. An empty waitStatus_ means that the child has not been reaped, so its pid may still be
// signalled.
extern char** environ;

namespace lexibox::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Longer than the program's escape timeout, with room for a busy machine.
constexpr milliseconds LONE_ESCAPE_GAP{120};
// One limit for a whole call of type or writeToTerminal, not for each write; only type reports a
// failure when it passes.
constexpr milliseconds INPUT_TIMEOUT{2000};

// Variables of the test's own environment that would change what the child
// sees of its terminal or locale.
bool inheritedVariableMatters(std::string_view entry) {
  // "LC_ALL=C" gives "LC_ALL". Without a '=', find returns npos and the whole entry is the name.
  const std::string_view name = entry.substr(0, entry.find('='));
  return name == "TERM" || name == "LANG" || name == "LANGUAGE" || name == "COLUMNS" ||
         name == "LINES" || name == "TERMINFO" || name.starts_with("LC_");
}

// Later settings win: the inherited variables come first, then TERM and LANG, then the caller's
// own, so a LANG in options.environment replaces options.lang.
std::vector<std::string> childEnvironment(const SessionOptions& options) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!inheritedVariableMatters(*entry)) entries.emplace_back(*entry);
  }
  std::vector<std::pair<std::string, std::string>> settings{{"TERM", options.term},
                                                            {"LANG", options.lang}};
  settings.insert(settings.end(), options.environment.begin(), options.environment.end());
  for (const auto& [name, value] : settings) {
    const std::string prefix = name + "=";
    // Each name must stay unique, since a program may take the first of two entries. The '=' in
    // the prefix keeps "TERM=" from also removing "TERMINFO=/x".
    std::erase_if(entries,
                  [&prefix](const std::string& entry) { return entry.starts_with(prefix); });
    entries.push_back(prefix + value);
  }
  return entries;
}

// Adds the flag to those already set. Without it, the program of another session would inherit
// this master, and hangUp would no longer hang up the terminal.
void setCloseOnExec(int fd) {
  fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

// Runs in the forked child: nothing here may return.
[[noreturn]] void execChild(int master, int slave, const std::filesystem::path& directory,
                            char** argv, char** envp) {
  close(master);
  // Starts a new session with the slave as controlling terminal and as descriptors 0, 1 and 2. The
  // process group then has the child's pid, which the destructor relies on.
  login_tty(slave);
  sigset_t none;
  sigemptyset(&none);
  // The signal mask survives both fork and exec, so signals blocked in the test would stay blocked
  // in the program.
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Exec resets caught signals by itself but leaves ignored ones ignored, so they are put back
  // here.
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH, SIGCHLD}) {
    ::signal(signal, SIG_DFL);
  }
  // A bare name is searched for in this process's PATH, not in the one in `envp`.
  if (chdir(directory.c_str()) == 0) execvpe(argv[0], argv, envp);
  // Reached only when chdir or exec failed; the reason goes to the terminal, so it turns up on the
  // test's screen.
  const char* reason = std::strerror(errno);
  [[maybe_unused]] auto ignored = ::write(STDERR_FILENO, reason, std::strlen(reason));
  // _exit skips the exit handlers and stdio buffers copied from the test process, which would
  // otherwise run or be written twice. 127 is the shell's status for a command not found.
  _exit(127);
}

// Decodes the raw waitpid status: on Linux 256 reads as "exited with status 1" and 9 as "killed by
// signal 9".
std::string describeStatus(const std::optional<int>& status) {
  if (!status) return "running";
  if (WIFEXITED(*status)) return "exited with status " + std::to_string(WEXITSTATUS(*status));
  if (WIFSIGNALED(*status)) return "killed by signal " + std::to_string(WTERMSIG(*status));
  return "stopped";
}

}  // namespace

std::string programUnderTest() {
  const char* chosen = std::getenv("LEXIBOX_BINARY");
  // A variable that is set but empty counts as unset.
  if (chosen == nullptr || *chosen == '\0') return LEXIBOX_BUILT_BINARY;
  std::string program = chosen;
  // A bare name is looked up in PATH, as the shell would; a path is made
  // absolute, since the program starts in a directory of its own.
  if (program.find('/') == std::string::npos) return program;
  return std::filesystem::absolute(program).string();
}

SessionOptions startedIn(const std::filesystem::path& directory,
                         const std::vector<std::string>& arguments) {
  SessionOptions options;
  options.directory = directory;
  options.command = {programUnderTest()};
  options.command.insert(options.command.end(), arguments.begin(), arguments.end());
  return options;
}

PtySession::PtySession(const SessionOptions& options) {
  start(options);
}

void PtySession::start(const SessionOptions& options) {
  directory_ = options.directory;
  if (directory_.empty()) {
    ownDirectory_.emplace(test_support::ScratchDirectory::Entered::No);
    directory_ = ownDirectory_->path();
  }
  // Given to openpty so that the child finds the right size from its first query on.
  winsize size{static_cast<unsigned short>(options.rows),
               static_cast<unsigned short>(options.columns), 0, 0};
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  setCloseOnExec(master_);
  setCloseOnExec(slave_);
  // With a non-blocking master, a write to a full terminal fails with EAGAIN instead of hanging
  // the test, and type can read output in the meantime.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Must come before the fork, while the child cannot have changed the modes yet.
  tcgetattr(slave_, &modesAtStart_);
  terminal_ = std::make_unique<VirtualTerminal>(
      options.rows, options.columns, [this](std::string_view reply) { writeToTerminal(reply); });

  // Arguments and environment are built before the fork, because allocating memory in the child of
  // a process with threads is not dependable.
  std::vector<std::string> command = options.command;
  if (command.empty()) command.emplace_back(programUnderTest());
  std::vector<std::string> environment = childEnvironment(options);
  std::vector<char*> argv = argumentVector(command);
  std::vector<char*> envp = argumentVector(environment);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) execChild(master_, slave_, directory_, argv.data(), envp.data());
}

PtySession::~PtySession() {
  if (pid_ > 0 && !waitStatus_) {
    // The child leads its own process group: take anything it started along.
    kill(-pid_, SIGKILL);
    // Reaches a child that has not yet got to login_tty and so has no group of its own.
    kill(pid_, SIGKILL);
    // Blocks until the child is gone; ownDirectory_ is destroyed after this body, when the child
    // can no longer use it.
    reap(0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void PtySession::type(std::string_view bytes) {
  const auto deadline = Clock::now() + INPUT_TIMEOUT;
  while (!bytes.empty()) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
      ADD_FAILURE() << "writing to the terminal failed: " << std::strerror(errno);
      return;
    } else if (Clock::now() > deadline) {
      ADD_FAILURE() << "the child takes no more input\n" << describe();
      return;
    } else {
      // The input queue is full. Reading output here frees a child that is itself blocked writing,
      // so that it can get back to reading its input.
      pump(milliseconds{10});
    }
  }
  pump(milliseconds{0});
}

void PtySession::press(KeyName key) {
  type(keySequence(key));
  if (key == KeyName::Escape) readFor(LONE_ESCAPE_GAP);
}

void PtySession::perform(const std::vector<Input>& steps) {
  for (const Input& step : steps) {
    if (const auto* text = std::get_if<std::string>(&step)) {
      type(*text);
    } else {
      press(std::get<KeyName>(step));
    }
  }
}

void PtySession::typeKeys(std::string_view script) {
  for (const ScriptKey& key : parseKeyScript(script)) {
    // The keys before this one have already been sent when the failure is recorded.
    if (key.bytes.empty()) {
      ADD_FAILURE() << "no terminal sends this key of the script: " << script;
      return;
    }
    type(key.bytes);
    if (key.key == Key::character(chars::ESC)) readFor(LONE_ESCAPE_GAP);
  }
}

void PtySession::hangUp() {
  if (master_ >= 0) close(master_);
  // Keeps the destructor from closing the descriptor again. poll ignores a negative descriptor, so
  // pump then reads nothing but still notices the child's end.
  master_ = -1;
}

std::size_t PtySession::unreadInput() const {
  int pending = 0;
  if (ioctl(slave_, FIONREAD, &pending) != 0 || pending < 0) return 0;
  return static_cast<std::size_t>(pending);
}

testing::AssertionResult PtySession::waitForInputTaken(milliseconds timeout) {
  // A child that has ended also satisfies the wait, as it will read nothing more.
  return waitUntil(
      "the program to read every typed byte", [&] { return unreadInput() == 0 || !running(); },
      timeout);
}

void PtySession::readFor(milliseconds duration) {
  const auto end = Clock::now() + duration;
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    // pump returns early when output arrives, so it is called again with what is left: after
    // output at 50 of 120 ms, it waits up to 70 more.
    pump(std::chrono::duration_cast<milliseconds>(end - now));
  }
}

// Replies of the terminal are written while libvterm is busy, so this must not read output.
void PtySession::writeToTerminal(std::string_view bytes) {
  const auto deadline = Clock::now() + INPUT_TIMEOUT;
  while (!bytes.empty() && Clock::now() < deadline) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      // Waits for room in slices of at most 10 ms, so that the deadline is checked again.
      pollfd ready{master_, POLLOUT, 0};
      poll(&ready, 1, 10);
    }
  }
}

// A single write to the non-blocking master: a full terminal takes part of the bytes or none, and
// an error counts as none.
std::size_t PtySession::typeWhatFits(std::string_view bytes) {
  const ssize_t written = ::write(master_, bytes.data(), bytes.size());
  return written > 0 ? static_cast<std::size_t>(written) : 0;
}

bool PtySession::pump(milliseconds timeout) {
  bool received = false;
  pollfd ready{master_, POLLIN, 0};
  int waitMs = static_cast<int>(timeout.count());
  while (poll(&ready, 1, waitMs) > 0 && (ready.revents & POLLIN) != 0) {
    char buffer[4096];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0) break;
    bytesReceived_ += static_cast<std::size_t>(count);
    rawOutput_.append(buffer, static_cast<std::size_t>(count));
    // May call writeToTerminal before it returns, when the output asks the terminal for a reply.
    terminal_->write(std::string_view(buffer, static_cast<std::size_t>(count)));
    received = true;
    // Only the first read may wait; the rest just drain what is already there.
    waitMs = 0;
  }
  // The session keeps the slave open, so the master reports no hang-up when the child ends;
  // waitpid has to tell.
  if (!waitStatus_) reap(WNOHANG);
  return received;
}

// With WNOHANG, waitpid returns 0 while the child runs and waitStatus_ stays empty; with 0 it
// blocks. A call after the child was reaped fails and leaves the stored status alone.
void PtySession::reap(int flags) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid_, &status, flags);
  } while (result < 0 && errno == EINTR);
  if (result == pid_) waitStatus_ = status;
}

testing::AssertionResult PtySession::waitUntil(std::string_view what,
                                               const std::function<bool()>& condition,
                                               milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  pump(milliseconds{0});
  for (;;) {
    // Tested before the deadline, so a condition that already holds succeeds even with a timeout
    // of zero.
    if (condition()) return testing::AssertionSuccess();
    const auto now = Clock::now();
    if (now >= deadline) break;
    // Slices of at most 20 ms, because a condition may depend on something other than output, such
    // as unreadInput.
    const bool received =
        pump(std::min(milliseconds{20}, std::chrono::duration_cast<milliseconds>(deadline - now)));
    // Once the child is gone and its output is read, nothing can change any more.
    if (!received && waitStatus_ && !condition()) {
      return testing::AssertionFailure() << "the child ended before " << what << "\n" << describe();
    }
  }
  return testing::AssertionFailure()
         << "timed out after " << timeout.count() << " ms waiting for " << what << "\n"
         << describe();
}

testing::AssertionResult PtySession::waitForRow(int row, std::string_view text,
                                                milliseconds timeout) {
  std::ostringstream what;
  what << "row " << row << " to be \"" << text << "\"";
  const std::string expected = withoutTrailingBlanks(text);
  return waitUntil(
      what.str(), [&] { return rowText(row) == expected; }, timeout);
}

testing::AssertionResult PtySession::waitForRowContaining(int row, std::string_view text,
                                                          milliseconds timeout) {
  std::ostringstream what;
  what << "row " << row << " to contain \"" << text << "\"";
  // Unlike in waitForRow, trailing blanks of `text` are not stripped.
  return waitUntil(
      what.str(), [&] { return rowText(row).find(text) != std::string::npos; }, timeout);
}

testing::AssertionResult PtySession::waitForCursor(int row, int column, milliseconds timeout) {
  std::ostringstream what;
  what << "the cursor at row " << row << ", column " << column;
  return waitUntil(
      what.str(),
      [&] {
        return terminal_->cursor() == CursorPosition{row, column};
      },
      timeout);
}

testing::AssertionResult PtySession::waitForExit(milliseconds timeout) {
  testing::AssertionResult result = waitUntil(
      "the child to end", [&] { return !running(); }, timeout);
  // The condition can see the child's end before its last output has been read, so the rest is
  // drained into the screen model.
  while (pump(milliseconds{0})) {
  }
  return result;
}

testing::AssertionResult PtySession::waitForExitUnread(milliseconds timeout) {
  if (running() && !processEndsWithin(pid_, timeout)) {
    return testing::AssertionFailure()
           << "the child still runs after " << timeout.count() << " ms; " << unreadOutput()
           << " bytes of its output wait unread";
  }
  // The child has ended, so this does not block; if running() already reaped it, the status is
  // kept.
  reap(0);
  return testing::AssertionSuccess();
}

// One of the child's input and output counters that the kernel keeps.
std::size_t PtySession::ioCounter(std::string_view name) const {
  // Lines look like "wchar: 4096", read as a word and a number, so `name` includes the colon. Once
  // the child is reaped the file is gone and the result is 0.
  std::ifstream file("/proc/" + std::to_string(pid_) + "/io");
  std::string field;
  std::size_t value = 0;
  while (file >> field >> value) {
    if (field == name) return value;
  }
  return 0;
}

std::size_t PtySession::bytesWritten() const {
  return ioCounter("wchar:");
}

std::size_t PtySession::writeCalls() const {
  return ioCounter("syscw:");
}

bool PtySession::blockedWritingOutput() const {
  // The system call the child is blocked in, its number and then its
  // arguments: write(2) to descriptor 1.
  std::ifstream file("/proc/" + std::to_string(pid_) + "/syscall");
  long number = -1;
  std::string descriptor;
  // For a child that is not blocked the file says "running": the number fails to parse,
  // `descriptor` stays empty and the answer is false.
  file >> number >> descriptor;
  return number == SYS_write && descriptor == "0x1";
}

bool PtySession::waitUnread(const std::function<bool()>& condition, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    // A last look, as the condition may have come true since the loop's test; the child's end
    // alone does not give true.
    if (!running() || Clock::now() >= deadline) return condition();
    // Not a sleep for a state to arrive: a short wait between two looks
    // at a condition that has no event to wait on.
    std::this_thread::sleep_for(milliseconds{1});
  }
  return true;
}

std::size_t PtySession::unreadOutput() const {
  int pending = 0;
  if (ioctl(master_, FIONREAD, &pending) != 0 || pending < 0) return 0;
  return static_cast<std::size_t>(pending);
}

void PtySession::settle(milliseconds quiet, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // Each arrival starts the quiet time anew: with 150 ms, output at 100 ms means returning at 250
  // ms at the earliest.
  while (Clock::now() < deadline && pump(quiet)) {
  }
}

std::string PtySession::describe() const {
  std::ostringstream out;
  out << terminal_->snapshot().dump() << "child " << pid_ << ": " << describeStatus(waitStatus_)
      << "; " << bytesReceived_ << " bytes received"
      << (terminal_->altScreenActive() ? "; alternate screen" : "") << "\n";
  return out.str();
}

bool PtySession::running() {
  if (!waitStatus_) reap(WNOHANG);
  return !waitStatus_;
}

std::optional<int> PtySession::exitCode() const {
  // Empty both while the child runs and when a signal killed it.
  if (!waitStatus_ || !WIFEXITED(*waitStatus_)) return std::nullopt;
  return WEXITSTATUS(*waitStatus_);
}

void PtySession::sendSignal(int signal) const {
  // After reaping, the kernel may give the pid to another process, which must not get the signal.
  if (!waitStatus_) kill(pid_, signal);
}

// Setting the size on the master makes the kernel send SIGWINCH to the
// child's foreground process group, as a terminal emulator's resize does.
void PtySession::resize(int rows, int columns) {
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);
  // The model changes size before any further output is read, so what the child draws for the new
  // size is laid out in it.
  terminal_->resize(rows, columns);
}

long PtySession::cpuTicks() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The name stands in parentheses and may itself hold blanks or ')', so only the last ')' ends
  // it.
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) throw std::runtime_error("no /proc stat for the child");
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::vector<std::string> values{std::istream_iterator<std::string>(fields),
                                  std::istream_iterator<std::string>()};
  // values[0] is field 3, so field 14 is at index 11 and field 15 at 12; at least 13 values are
  // needed.
  constexpr std::size_t UTIME = 11;  // fields 14 and 15, counted after the name
  if (values.size() <= UTIME + 1) throw std::runtime_error("short /proc stat for the child");
  return std::stol(values[UTIME]) + std::stol(values[UTIME + 1]);
}

termios PtySession::currentModes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

void PtySession::writeFile(const std::string& name, std::string_view bytes) const {
  std::ofstream file(directory_ / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + (directory_ / name).string());
}

std::string PtySession::readFile(const std::string& name) const {
  std::ifstream file(directory_ / name, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + (directory_ / name).string());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// True only when the child was seen blocked; false when it ended, did not draw in time, or took
// all the resizes without filling the terminal.
bool fillByResizing(PtySession& session, int resizes) {
  const auto drawnOrBlocked = [&](std::size_t before) {
    // `before` is captured by value, since the returned lambda outlives the parameter.
    return [&session, before] {
      return session.bytesWritten() != before || session.blockedWritingOutput();
    };
  };
  // Every other size is too small, so that each return to the full size
  // draws the whole screen again, whatever the terminal library would spare.
  for (int resize = 0; resize < resizes; ++resize) {
    // Taken before the resize; otherwise a quick redraw would already be counted and the wait
    // would miss it.
    const std::size_t before = session.bytesWritten();
    if (resize % 2 == 0) {
      session.resize(20, 40);
    } else {
      session.resize(25, 80);
    }
    if (!session.waitUnread(drawnOrBlocked(before))) return false;
    // The wait also ends when the program merely wrote more, so being blocked is checked
    // separately.
    if (session.blockedWritingOutput()) return true;
  }
  return false;
}

}  // namespace lexibox::e2e
