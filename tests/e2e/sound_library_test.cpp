// SPDX-License-Identifier: MIT
// The sound library is loaded at the first tone, never linked: on a machine
// without it the program starts and quizzes in silence. The library's file is
// hidden from one run by a bind mount in a private mount namespace, so that
// the machine itself keeps it.
#include <dlfcn.h>
#include <link.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty/menu_screen.h"
#include "support/pty/plain_run.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* SOUND_LIBRARY = "libasound.so.2";
constexpr const char* SOUND_LIBRARY_STEM = "libasound";
// Mounts /dev/null over the file $1 and runs the program $2 in its place.
constexpr const char* HIDE_AND_RUN = "mount --bind /dev/null \"$1\" && exec \"$2\"";

// The file the loader finds for the sound library, links resolved; nothing
// when the library is not installed.
std::optional<fs::path> soundLibraryFile() {
  void* library = dlopen(SOUND_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  std::optional<fs::path> file;
  link_map* map = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, static_cast<void*>(&map)) == 0 && map != nullptr &&
      map->l_name[0] != '\0') {
    file = fs::canonical(map->l_name);
  }
  dlclose(library);
  return file;
}

// The start of a command that runs what follows in a private mount namespace:
// as root a plain one, otherwise one inside a user namespace where the user
// counts as root. Nothing when this machine allows neither (a container
// without the right, a kernel without user namespaces); `why` then says so.
std::optional<std::vector<std::string>> privateMountNamespace(const fs::path& file,
                                                              std::string& why) {
  for (std::vector<std::string> start : {std::vector<std::string>{"unshare", "--mount"},
                                         {"unshare", "--mount", "--map-root-user"}}) {
    std::vector<std::string> probe = start;
    probe.insert(probe.end(), {"sh", "-c", "mount --bind /dev/null \"$1\" && test ! -s \"$1\"",
                               "sh", file.string()});
    const PlainRunResult result = runWithoutTerminal(probe, fs::temp_directory_path());
    if (result.exitCode() == 0) return start;
    why += "`" + start.back() + "`: " + result.standardError;
  }
  return std::nullopt;
}

std::string memoryMapOf(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::ostringstream text;
  text << maps.rdbuf();
  return text.str();
}

// True when reading `file` gives no byte at all.
bool readsEmpty(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return in.is_open() && in.peek() == std::ifstream::traits_type::eof();
}

bool mapsSoundLibrary(pid_t pid) {
  return memoryMapOf(pid).find(SOUND_LIBRARY_STEM) != std::string::npos;
}

class SoundLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = soundLibraryFile();
    if (!library_) GTEST_SKIP() << SOUND_LIBRARY << " is not installed, so it cannot be hidden";
  }

  // Starts the program, in a mount namespace of its own with the sound
  // library's file hidden when `hidden`, with a one-word list to open;
  // `arguments` follow the program's name.
  void start(bool hidden, const std::vector<std::string>& arguments = {}) {
    SessionOptions options;
    if (!arguments.empty()) {
      options.command = {programUnderTest()};
      options.command.insert(options.command.end(), arguments.begin(), arguments.end());
    }
    if (hidden) {
      std::string why;
      const auto namespaceStart = privateMountNamespace(*library_, why);
      if (!namespaceStart) GTEST_SKIP() << "no private mount namespace here: " << why;
      options.command = *namespaceStart;
      options.command.insert(options.command.end(), {"sh", "-c", HIDE_AND_RUN, "sh",
                                                     library_->string(), programUnderTest()});
    }
    session_.emplace(options);
    session_->writeFile("one.vcb", "One word\r\n\"w1\",\"d1\"\r\n");
    ASSERT_TRUE(openListFromMenu(*session_, "one", "One word"));
  }

  // Answers the one question wrong, which sounds the low tone, and waits for
  // the right word to be shown.
  void answerWrong() {
    PtySession& s = *session_;
    s.type("q\r");
    ASSERT_TRUE(s.waitForRow(6, "Definition: d1"));
    s.type("nope\r");
    ASSERT_TRUE(s.waitForRow(8, "Sorry, the correct answer was: w1"));
    ASSERT_TRUE(s.waitForRow(9, "Press RETURN..."));
  }

  std::optional<fs::path> library_;
  std::optional<PtySession> session_;
};

TEST_F(SoundLibraryTest, HiddenLibraryLeavesAQuizThatPlaysOnInSilence) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  if (IsSkipped()) return;
  PtySession& s = *session_;
  // The bind mount took effect where the program runs: the file is empty there.
  const fs::path seen =
      fs::path("/proc") / std::to_string(s.pid()) / "root" / library_->relative_path();
  EXPECT_TRUE(readsEmpty(seen)) << seen;

  ASSERT_NO_FATAL_FAILURE(answerWrong());
  s.type("\r");
  ASSERT_TRUE(s.waitForRow(6, "Definition: d1"));
  ASSERT_TRUE(answerLastWordAndFinish(s, "w1"));
  EXPECT_TRUE(s.waitForRow(2, "You had 1 incorrect answer(s) out of 1 questions."));
  EXPECT_FALSE(mapsSoundLibrary(s.pid())) << memoryMapOf(s.pid());
  s.type("\r");
  ASSERT_TRUE(waitForMenu(s, "one.vcb"));
  s.type("e\r");
  EXPECT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0);
}

TEST_F(SoundLibraryTest, QuietRunNeverLoadsTheLibrary) {
  // Typing the answer would click and the wrong answer sounds the low tone:
  // with sound, either loads the library.
  ASSERT_NO_FATAL_FAILURE(start(false, {"--quiet"}));
  ASSERT_NO_FATAL_FAILURE(answerWrong());
  PtySession& s = *session_;
  EXPECT_FALSE(mapsSoundLibrary(s.pid())) << memoryMapOf(s.pid());
  s.type("\r");
  ASSERT_TRUE(s.waitForRow(6, "Definition: d1"));
  ASSERT_TRUE(answerLastWordAndFinish(s, "w1"));
  EXPECT_FALSE(mapsSoundLibrary(s.pid())) << memoryMapOf(s.pid());
}

// The checks above can fail: where the library is there, the first tone loads it.
TEST_F(SoundLibraryTest, PresentLibraryIsLoadedByTheFirstTone) {
  ASSERT_NO_FATAL_FAILURE(start(false));
  EXPECT_FALSE(mapsSoundLibrary(session_->pid())) << "loaded before any tone";
  ASSERT_NO_FATAL_FAILURE(answerWrong());
  EXPECT_TRUE(session_->waitUntil("the sound library in the program's memory",
                                  [&] { return mapsSoundLibrary(session_->pid()); }));
}

}  // namespace
}  // namespace lexibox::e2e
