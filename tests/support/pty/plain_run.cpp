// SPDX-License-Identifier: MIT
#include "support/pty/plain_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

#include "support/argument_vector.h"

namespace lexibox::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Turns the forked child into the command. A failure ends in _exit, not exit, so that the test's
// own exit handlers and unwritten stream buffers are not run a second time in the child.
[[noreturn]] void execPlainChild(const std::array<int, 2>& out, const std::array<int, 2>& err,
                                 const std::filesystem::path& directory,
                                 const std::filesystem::path& input, char** argv) {
  // A new session has no controlling terminal, and it gives the child a process group of its own,
  // which awaitEnd kills as a whole.
  setsid();
  const int in = open(input.c_str(), O_RDONLY);
  if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 ||
      dup2(err[1], STDERR_FILENO) < 0 || chdir(directory.c_str()) != 0) {
    _exit(127);
  }
  for (int fd : {in, out[0], out[1], err[0], err[1]}) {
    if (fd > STDERR_FILENO) close(fd);
  }
  execvp(argv[0], argv);
  _exit(127);
}

// Reads both pipes until both are closed or the deadline passes.
void collect(int out, int err, PlainRunResult& result, Clock::time_point deadline) {
  std::array<pollfd, 2> fds{pollfd{out, POLLIN, 0}, pollfd{err, POLLIN, 0}};
  std::array<std::string*, 2> targets{&result.standardOutput, &result.standardError};
  int open = 2;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) {
      return;
    }
    for (std::size_t index = 0; index < fds.size(); ++index) {
      if (fds[index].fd < 0 || fds[index].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = read(fds[index].fd, buffer, sizeof buffer);
      if (count > 0) {
        targets[index]->append(buffer, static_cast<std::size_t>(count));
      } else {
        // End of file or a read error retires the pipe: poll skips negative descriptors, so the
        // other pipe can still be waited for.
        fds[index].fd = -1;
        --open;
      }
    }
  }
}

// The wait status once the child has ended; nothing when it had to be killed.
std::optional<int> awaitEnd(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  for (;;) {
    const pid_t result = waitpid(pid, &status, WNOHANG);
    if (result == pid) return status;
    if (result < 0 && errno != EINTR) return std::nullopt;
    // Checked after waitpid, so a child that has ended keeps its status even when the deadline has
    // passed.
    if (Clock::now() >= deadline) break;
    usleep(10000);
  }
  // The group takes along what the child started. The second kill reaches a child that has not got
  // to setsid yet, when no such group exists.
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> PlainRunResult::exitCode() const {
  if (!waitStatus || !WIFEXITED(*waitStatus)) return std::nullopt;
  return WEXITSTATUS(*waitStatus);
}

PlainRunResult runWithoutTerminal(const std::vector<std::string>& command,
                                  const std::filesystem::path& directory,
                                  const std::filesystem::path& input,
                                  std::chrono::milliseconds timeout) {
  std::array<int, 2> out{};
  std::array<int, 2> err{};
  if (pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<std::string> arguments = command;
  std::vector<char*> argv = argumentVector(arguments);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) execPlainChild(out, err, directory, input, argv.data());
  // While the parent holds the write ends open, the pipes never report end of file and collect
  // would run to the deadline.
  close(out[1]);
  close(err[1]);

  PlainRunResult result;
  const auto deadline = Clock::now() + timeout;
  // Reading comes before waiting, since a child blocked on a full pipe could not end. Both share
  // one deadline, so together they keep to `timeout`.
  collect(out[0], err[0], result, deadline);
  close(out[0]);
  close(err[0]);
  result.waitStatus = awaitEnd(pid, deadline);
  return result;
}

}  // namespace lexibox::e2e
