// SPDX-License-Identifier: MIT
// Saves cut short from outside: signals at random moments of a save of a
// large list, sent to the real terminal, speaker and save code in a
// pseudo-terminal. Whatever the moment, the list file holds the old list or
// the new one, whole, the previous version beside it is whole too, and
// nothing else is left beside it for long.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "e2e/probes/save_probe_list.h"
#include "support/pty/pty_session.h"
#include "support/scratch_directory.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;
using test_support::entriesOf;

constexpr const char* TARGET = "big.vcb";
constexpr const char* TEMPORARY_PREFIX = ".big.vcb.";
constexpr int ROUNDS = 100;

// The list file of `generation`, built here from the format, independently
// of the program's writer.
std::string probeFileBytes(int generation) {
  std::string bytes = probeComment(generation) + "\r\n";
  for (int pair = 1; pair <= PROBE_PAIRS; ++pair) {
    bytes += "\"" + probeText(generation, pair, 'w') + "\",\"" + probeText(generation, pair, 'd') +
             "\"\r\n";
  }
  return bytes;
}

std::vector<fs::path> temporariesIn(const fs::path& directory) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename().string().starts_with(TEMPORARY_PREFIX)) found.push_back(entry);
  }
  return found;
}

// The bytes of `path` in one read; nothing when it cannot be read. The files
// are large, and read after every round.
std::optional<std::string> wholeFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// What FILE~ holds, if it exists.
std::optional<std::string> previousVersion(const PtySession& session) {
  return wholeFile(session.directory() / (std::string(TARGET) + "~"));
}

SessionOptions probeIn(const fs::path& directory, int generation) {
  SessionOptions options;
  options.directory = directory;
  options.command = {LEXIBOX_SAVE_PROBE, TARGET, std::to_string(generation)};
  return options;
}

// When in a save the signal goes.
enum class Moment {
  AT_START,       // as soon as the process runs: before, or early in, the save
  WHILE_WRITING,  // once the temporary file holds a given share of the list
  AFTER_RENAME,   // once the new list has taken the old one's place
};

// What the loop saw of the temporary files it caught.
struct Catches {
  int count = 0;
  std::set<unsigned> modes;
};

// Polls the directory until the moment has come; notes the mode of every
// temporary file it sees. Each moment also counts as come once a later one
// has.
void waitForMoment(const fs::path& directory, Moment moment, std::uintmax_t share, ino_t oldInode,
                   Catches& catches, PtySession& session) {
  if (moment == Moment::AT_START) return;
  for (;;) {
    for (const fs::path& temporary : temporariesIn(directory)) {
      struct stat status {};
      if (::stat(temporary.c_str(), &status) != 0) continue;
      ++catches.count;
      catches.modes.insert(status.st_mode & 07777);
      if (moment == Moment::WHILE_WRITING && static_cast<std::uintmax_t>(status.st_size) >= share)
        return;
    }
    struct stat target {};
    if (::stat((directory / TARGET).c_str(), &target) == 0 && target.st_ino != oldInode) return;
    if (!session.running()) return;
  }
}

// A signal ignored by whoever started the test (a background job ignores
// SIGINT and SIGQUIT) would be ignored by the program too, as it should be;
// the loop wants the program as a terminal starts it, so such a signal gets
// its default action back for the test's children, and its old one after.
class DefaultSignalActions {
 public:
  DefaultSignalActions() {
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
      struct sigaction action {};
      action.sa_handler = SIG_DFL;
      sigemptyset(&action.sa_mask);
      sigaction(SIGNALS[i], nullptr, &previous_[i]);
      if (previous_[i].sa_handler == SIG_IGN) sigaction(SIGNALS[i], &action, nullptr);
    }
  }
  ~DefaultSignalActions() {
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) sigaction(SIGNALS[i], &previous_[i], nullptr);
  }
  DefaultSignalActions(const DefaultSignalActions&) = delete;
  DefaultSignalActions& operator=(const DefaultSignalActions&) = delete;

 private:
  static constexpr std::array<int, 4> SIGNALS{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
  std::array<struct sigaction, SIGNALS.size()> previous_{};
};

// The loop's directory, removed at the end whatever the outcome.
class LoopDirectory {
 public:
  explicit LoopDirectory(fs::path path) : path_(std::move(path)) { fs::create_directories(path_); }
  ~LoopDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  LoopDirectory(const LoopDirectory&) = delete;
  LoopDirectory& operator=(const LoopDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The loop's seed: LEXIBOX_KILL_LOOP_SEED when set, so that a failed loop can
// be run again exactly as it was drawn, else a fresh one; printed either way.
unsigned loopSeed() {
  const char* given = std::getenv("LEXIBOX_KILL_LOOP_SEED");
  const unsigned seed = given != nullptr && *given != '\0'
                            ? static_cast<unsigned>(std::stoul(given))
                            : std::random_device{}();
  // Flushed at once: a loop that its time limit kills still shows its seed.
  std::cout << "kill loop seed " << seed << " (LEXIBOX_KILL_LOOP_SEED=" << seed
            << " runs it again)\n"
            << std::flush;
  return seed;
}

// Sets the files' time of last change back past the grace period that keeps
// an unlocked temporary file from being taken for stale, as if the killed
// save had been long ago.
void ageLeftovers(const std::vector<fs::path>& leftovers) {
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const fs::path& leftover : leftovers) fs::last_write_time(leftover, past);
}

TEST(InterruptedSaveTest, RandomSignalsLeaveTheOldOrTheNewListWhole) {
  const DefaultSignalActions defaults;
  const unsigned seed = loopSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);
  const std::array<int, 4> signals{SIGKILL, SIGTERM, SIGHUP, SIGINT};
  const std::size_t fileBytes = probeFileBytes(0).size();

  const LoopDirectory loopDirectory(fs::temp_directory_path() /
                                    ("lexibox-kill-" + std::to_string(seed)));
  const fs::path& directory = loopDirectory.path();
  std::string current = probeFileBytes(0);
  std::optional<std::string> previous;  // the previous version, FILE~, if any
  {
    PtySession first(probeIn(directory, 0));
    ASSERT_TRUE(first.waitForRow(1, "saved"));
  }
  fs::permissions(directory / TARGET, fs::perms::owner_read | fs::perms::owner_write);
  const mode_t oldMask = ::umask(022);  // a new file would be readable by all

  Catches catches;
  int kills = 0;
  for (int generation = 1; generation <= ROUNDS; ++generation) {
    const int signal = signals[random() % signals.size()];
    const auto moment = static_cast<Moment>(random() % 10 < 2 ? 0 : random() % 10 < 8 ? 1 : 2);
    const std::uintmax_t share = random() % (fileBytes + 1);
    SCOPED_TRACE("round " + std::to_string(generation) + ", signal " + std::to_string(signal) +
                 ", moment " + std::to_string(static_cast<int>(moment)));
    struct stat old {};
    ASSERT_EQ(::stat((directory / TARGET).c_str(), &old), 0);

    PtySession session(probeIn(directory, generation));
    waitForMoment(directory, moment, share, old.st_ino, catches, session);
    session.sendSignal(signal);
    ASSERT_TRUE(session.waitForExit());
    ASSERT_TRUE(WIFSIGNALED(*session.waitStatus())) << session.describe();
    EXPECT_EQ(WTERMSIG(*session.waitStatus()), signal);

    const std::string now = wholeFile(directory / TARGET).value_or("");
    const std::string saved = probeFileBytes(generation);
    ASSERT_TRUE(now == current || now == saved)
        << "the list file holds neither list whole (" << now.size() << " bytes)";
    const std::optional<std::string> kept = previousVersion(session);
    if (now != current) {
      EXPECT_TRUE(kept == current) << "the replaced list is not the previous version";
    } else {
      EXPECT_TRUE(kept == previous || kept == current) << "the previous version is no whole list";
    }
    previous = kept;
    current = now;
    if (signal != SIGKILL) {
      EXPECT_TRUE(temporariesIn(directory).empty()) << "a held-back signal left a temporary file";
    } else if (const std::vector<fs::path> leftovers = temporariesIn(directory);
               !leftovers.empty()) {
      ++kills;
      ageLeftovers(leftovers);
      PtySession next(probeIn(directory, generation));
      ASSERT_TRUE(next.waitForRow(1, "saved"));
      EXPECT_TRUE(temporariesIn(directory).empty()) << "the next save left the killed one's file";
      previous = current;
      current = saved;
      EXPECT_TRUE(previousVersion(next) == previous) << "the next save kept another list";
    }
  }
  ::umask(oldMask);
  EXPECT_EQ(entriesOf(directory).count(TARGET), 1u);
  EXPECT_TRUE(temporariesIn(directory).empty());
  EXPECT_GT(catches.count, 0) << "no temporary file was ever seen while a save ran";
  EXPECT_EQ(catches.modes, std::set<unsigned>{0600}) << "a temporary file had another mode";
  RecordProperty("temporaries_seen", catches.count);
  RecordProperty("kills_that_left_a_temporary", kills);
}

}  // namespace
}  // namespace lexibox::e2e
