// SPDX-License-Identifier: MIT
#include "app/external_editor.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "posix/ending_signals.h"
#include "posix/write_all.h"

namespace lexibox {
namespace {

// Runs an editor as a child process and waits for it, while the signals that would end the program
// are caught instead of obeyed. The handler and runEditor meet in these two atomics: the handler
// stores the signal and then looks for a child, runEditor stores the child and then looks for a
// signal, so whichever comes second passes the signal on. An EndingSignalsCaught has to be alive
// around runEditor for this to work; its endByCaughtSignal comes last, once the caller has cleaned
// up.
std::atomic<int> caughtSignal{0};
std::atomic<pid_t> editorRunning{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "read in a signal handler");

void passOn(int signal) {
  caughtSignal.store(signal);
  const pid_t editor = editorRunning.load();
  if (editor > 0) ::kill(editor, signal);
}

std::vector<std::string> splitAtBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
    const std::size_t end = text.find_first_of(" \t", at);
    // For the last word `end` is npos: substr stops at the end of the text, and the next search
    // from npos finds nothing, which ends the loop. "emacs  -nw" gives two words, however many
    // blanks stand between them.
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// In the child: the signals as a new program expects them, then each editor
// in turn until one starts. Only async-signal-safe calls after fork.
[[noreturn]] void startEditor(const std::vector<std::vector<char*>>& commands) {
  // A blocked or ignored signal stays so across exec, so both are undone here; caught ones go back
  // to their default by exec itself.
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGXFSZ, SIG_DFL);
  int error = ENOENT;
  for (const std::vector<char*>& command : commands) {
    ::execvp(command.front(), command.data());
    error = errno;
    // Only a program that is not found lets the next one be tried; another error, such as a file
    // that may not be executed, ends the search and is the one reported.
    if (error != ENOENT) break;
  }
  writeAll(STDERR_FILENO, "lexibox: cannot run the editor: ");
  writeAll(STDERR_FILENO, std::strerror(error));
  writeAll(STDERR_FILENO, "\n");
  ::_exit(127);
}

}  // namespace

std::vector<std::string> chosenEditor(const char* visual, const char* editor) {
  for (const char* named : {visual, editor}) {
    if (named == nullptr) continue;
    std::vector<std::string> words = splitAtBlanks(named);
    if (!words.empty()) return words;
  }
  return {};
}

std::vector<std::vector<std::string>> fallbackEditors() {
  return {{"sensible-editor"}, {"vi"}};
}

EditorEnd runEditor(const std::vector<std::vector<std::string>>& editors, const std::string& path) {
  // Every argument vector is made before fork, so the child only calls exec.
  std::vector<std::vector<std::string>> words = editors;
  std::vector<std::vector<char*>> commands;
  commands.reserve(words.size());
  for (std::vector<std::string>& command : words) {
    // The path goes in before a pointer is taken: growing the vector may move its strings and
    // leave earlier pointers dangling.
    command.push_back(path);
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (std::string& word : command) arguments.push_back(word.data());
    // execvp finds the end of the arguments by this null pointer.
    arguments.push_back(nullptr);
    commands.push_back(std::move(arguments));
  }
  const pid_t child = ::fork();
  if (child < 0) return {.exited = false, .started = false};
  if (child == 0) startEditor(commands);
  editorRunning.store(child);
  // A signal caught before the editor was known is passed on now.
  if (const int signal = caughtSignal.load(); signal != 0) ::kill(child, signal);
  int status = 0;
  // The handlers are set without SA_RESTART, so a caught signal interrupts the wait; waiting again
  // lets the editor end in its own time and fills `status`.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Once the child is waited for, its pid may be given to another process, which passOn must not
  // signal.
  editorRunning.store(0);
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    // 127 is what startEditor exits with when no editor could be run; an editor that itself ends
    // with 127 is reported the same way.
    return {.exited = true, .status = code, .started = code != 127};
  }
  return {.exited = false, .signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

EndingSignalsCaught::EndingSignalsCaught() {
  caughtSignal.store(0);
  struct sigaction action {};
  action.sa_handler = passOn;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read waiting for the learner returns
  for (const int signal : asynchronousEndingSignals()) {
    struct sigaction before {};
    ::sigaction(signal, &action, &before);
    // Kept in the order of asynchronousEndingSignals, by which the destructor finds each one
    // again.
    previous_.push_back(before);
  }
}

EndingSignalsCaught::~EndingSignalsCaught() {
  std::size_t i = 0;
  for (const int signal : asynchronousEndingSignals()) {
    ::sigaction(signal, &previous_[i++], nullptr);
  }
}

int EndingSignalsCaught::caught() {
  return caughtSignal.load();
}

void EndingSignalsCaught::endByCaughtSignal() {
  const int signal = caughtSignal.load();
  if (signal == 0) return;
  ::signal(signal, SIG_DFL);
  // A blocked signal would stay pending and raise would return, so it is unblocked first.
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
}

}  // namespace lexibox
