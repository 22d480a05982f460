// SPDX-License-Identifier: MIT
#include "support/without_root.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/argument_vector.h"

// Lets a test started by root repeat itself as an unprivileged user. rerunWithoutRoot works out
// the running test's name and this program's path, and runCapturing starts setpriv with them,
// collects the output through a pipe and waits for the child. In the child the effective user is
// no longer root, so the same call returns false there and the test body runs instead of starting
// yet another child.
extern char** environ;

namespace lexibox::test_support {
namespace {

// Runs `argv` from the root directory and gives its status and standard output.
struct ChildRun {
  // Stays -1 when the pipe or the spawn fails; WIFEXITED is false for that value, so the run
  // counts as not passed.
  int status = -1;
  std::string output;
};

ChildRun runCapturing(std::vector<std::string> argv) {
  ChildRun run;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  // The test's own scratch directory belongs to root; the child makes its own.
  posix_spawn_file_actions_addchdir_np(&actions, "/");
  std::vector<char*> args = argumentVector(argv);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  char buffer[4096];
  // The output is read to its end before waitpid, since a child that fills the pipe would block
  // and never exit. A count of 0 comes only once all write ends are closed, which is why the
  // parent closes its own first.
  for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (count > 0) run.output.append(buffer, static_cast<std::size_t>(count));
    if (count < 0 && errno != EINTR) break;
  }
  ::close(pipeEnds[0]);
  if (spawned != 0) return run;
  while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
  }
  return run;
}

}  // namespace

bool rerunWithoutRoot() {
  if (::geteuid() != 0) return false;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  const ChildRun run = runCapturing({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                     "--", self, "--gtest_filter=" + name});
  // Exit code 0 alone is not enough: GoogleTest also exits with 0 when the filter matches no test
  // or the test is skipped. The summary line shows that one test really passed.
  const bool passed = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0 &&
                      run.output.find("[  PASSED  ] 1 test.") != std::string::npos;
  // The failure is recorded on the calling test, and true is returned either way, so the caller
  // must not go on with its body as root.
  EXPECT_TRUE(passed) << "as the user nobody, " << name << ":\n" << run.output;
  return true;
}

}  // namespace lexibox::test_support
