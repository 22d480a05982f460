// SPDX-License-Identifier: MIT
// The import and export commands of a maximal list (500 pairs of two
// 32,767-byte texts, every eighth letter accented), run as the user runs
// them, beside iconv converting the same text the same way: wall time per
// run and the peak resident memory of the process (ru_maxrss). The program
// is programUnderTest(); LEXIBOX_BASELINE names another build (an older
// one) measured in the same run, so that before and after stand side by side.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/pty/pty_session.h"
#include "support/scratch_directory.h"

extern char** environ;

namespace lexibox {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int PAIRS = 500;
constexpr std::size_t TEXT_BYTES = 32767;

// The export text of the maximal list, written once for every benchmark.
const fs::path& maximalText() {
  static const test_support::ScratchDirectory directory(
      test_support::ScratchDirectory::Entered::No);
  static const fs::path path = [] {
    const fs::path file = fs::path(directory.path()) / "maximal.txt";
    std::ofstream out(file, std::ios::binary);
    out << "#separator:tab\n#html:false\n#lexibox:glyphs\n# benchmark list\n";
    for (int i = 1; i <= PAIRS; ++i) {
      for (const char base : {static_cast<char>('a' + i % 26), static_cast<char>('A' + i % 26)}) {
        std::string text;
        for (std::size_t at = 0; at < TEXT_BYTES; ++at)
          text += at % 8 == 0 ? "\xC3\xA9" : std::string(1, base);
        out << text << (base >= 'a' ? '\t' : '\n');
      }
    }
    return file;
  }();
  return path;
}

struct Reading {
  double seconds = 0;
  double peakMiB = 0;
};

// Runs `arguments` in the text's directory with standard input and output
// the files named (empty: /dev/null), and waits for it.
Reading run(const std::vector<std::string>& arguments, const std::string& in,
            const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const fs::path directory = maximalText().parent_path();
  const std::string input = in.empty() ? "/dev/null" : (directory / in).string();
  const std::string output = out.empty() ? "/dev/null" : (directory / out).string();
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const fs::path previous = fs::current_path();
  fs::current_path(directory);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) std::abort();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  fs::current_path(previous);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Runs `arguments` at every iteration; `sized` is the file whose size the
// figures are read against.
void measure(benchmark::State& state, const std::vector<std::string>& arguments,
             const std::string& in, const std::string& out, const std::string& sized) {
  double peak = 0;
  for (auto _ : state) {
    const Reading reading = run(arguments, in, out);
    state.SetIterationTime(reading.seconds);
    peak = std::max(peak, reading.peakMiB);
  }
  state.counters["peak_MiB"] = peak;
  state.counters["input_MiB"] =
      static_cast<double>(fs::file_size(maximalText().parent_path() / sized)) / (1 << 20);
}

// The import command, and iconv turning the same UTF-8 into code page 437.
void importWith(benchmark::State& state, const std::string& program) {
  const std::string text = maximalText().filename().string();
  measure(state, {program, "import", text, "copy"}, "", "", text);
}

void BM_IconvToCp437(benchmark::State& state) {
  const std::string text = maximalText().filename().string();
  measure(state, {"iconv", "-f", "UTF-8", "-t", "CP437"}, text, "iconv.out", text);
}

// The export command of the list the import saved, and iconv turning its
// file back into UTF-8.
void exportWith(benchmark::State& state, const std::string& program) {
  run({e2e::programUnderTest(), "import", maximalText().filename().string(), "copy"}, "", "");
  measure(state, {program, "export", "copy", "export.txt"}, "", "", "copy.vcb");
}

void BM_IconvToUtf8(benchmark::State& state) {
  run({e2e::programUnderTest(), "import", maximalText().filename().string(), "copy"}, "", "");
  measure(state, {"iconv", "-f", "CP437", "-t", "UTF-8"}, "copy.vcb", "iconv.out", "copy.vcb");
}

// Each measurement runs a whole process: a few runs give a steady median.
constexpr int RUNS = 5;

void add(const std::string& name, auto function, auto... arguments) {
  benchmark::RegisterBenchmark(name.c_str(), function, arguments...)
      ->UseManualTime()
      ->Iterations(RUNS)
      ->Unit(benchmark::kMillisecond);
}

const bool REGISTERED = [] {
  const char* baseline = std::getenv("LEXIBOX_BASELINE");
  add("BM_ImportCommand/after", importWith, e2e::programUnderTest());
  if (baseline != nullptr) add("BM_ImportCommand/before", importWith, std::string(baseline));
  add("BM_IconvToCp437", BM_IconvToCp437);
  add("BM_ExportCommand/after", exportWith, e2e::programUnderTest());
  if (baseline != nullptr) add("BM_ExportCommand/before", exportWith, std::string(baseline));
  add("BM_IconvToUtf8", BM_IconvToUtf8);
  return true;
}();

}  // namespace
}  // namespace lexibox
