// SPDX-License-Identifier: MIT
// The list commands run as a user runs them, each beside iconv converting
// the same bytes: export of a maximal list, its import as UTF-8 and as
// windows-1252 text. The runs take turns (with --baseline, another build of
// the program takes its turn too), so that a change of the machine's load
// weighs on each alike; each figure is the median of its runs, peak memory
// the child's own (ru_maxrss of wait4). Prints markdown table rows.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lists/list_file.h"
#include "lists/storable_text.h"
#include "lists/vocab_list.h"
#include "process_readings.h"
#include "result_table.h"
#include "sample_stats.h"
#include "support/scratch_directory.h"

#ifndef LEXIBOX_BUILT_BINARY
#define LEXIBOX_BUILT_BINARY "lexibox"
#endif

extern char** environ;

namespace lexibox::bench {
namespace {

namespace fs = std::filesystem;

// Peak and time may ask no more of the import and export than this, the
// list's own bytes and iconv's time on them taken as the floor.
constexpr double PEAK_PER_INPUT = 1.3;
constexpr double TIME_PER_ICONV = 1.5;

struct Options {
  std::string binary = LEXIBOX_BUILT_BINARY;
  std::string baseline;  // another build taking its turn in every round, if any
  int runs = 5;
};

// What one run of a command cost.
struct RunCost {
  double milliseconds;
  double peakMib;
  double minorFaults;
};

// Runs `command` in the current directory, its output and errors thrown
// away, and waits for it; throws when it does not end with status 0.
RunCost run(const std::vector<std::string>& command) {
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (const std::string& argument : command)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + command[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("lost " + command[0]);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(command[0] + " " + command[1] + " failed");
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          static_cast<double>(usage.ru_maxrss) / 1024, static_cast<double>(usage.ru_minflt)};
}

// The medians of several runs.
struct Costs {
  std::vector<double> milliseconds, peakMib, minorFaults;
  void add(const RunCost& cost) {
    milliseconds.push_back(cost.milliseconds);
    peakMib.push_back(cost.peakMib);
    minorFaults.push_back(cost.minorFaults);
  }
};

// A maximal list whose every eighth byte is an accented letter (é), so that
// the conversion has characters of more than one byte to make.
void writeMaximalList(const std::string& fileName) {
  VocabList list;
  list.comment = "maximal list";
  for (int i = 1; i <= MAX_WORDS; ++i) {
    for (std::string* text : {&list.word(i), &list.definition(i)}) {
      *text = std::string(MAX_TEXT_BYTES, static_cast<char>('a' + i % 26));
      for (std::size_t at = 0; at < text->size(); at += 8) (*text)[at] = '\x82';
    }
  }
  list.wordCount = MAX_WORDS;
  saveList(fileName, list);
}

double mib(const std::string& fileName) {
  return static_cast<double>(fs::file_size(fileName)) / (1024 * 1024);
}

// One command beside its iconv, the two taking turns.
struct Comparison {
  std::string what;  // "export of a maximal list (31.3 MiB list file to text)"
  std::vector<std::string> command;
  std::vector<std::string> iconv;
  std::string input;  // the file whose size the peak is held to
};

// How another build did in the same rounds, for the reference column.
std::string besideBaseline(const Costs& base, double inputMib, double iconvTime, bool memory) {
  if (base.peakMib.empty()) return "";
  if (memory) {
    const double peak = median(base.peakMib);
    return "; baseline build " + withUnit(peak, 1, "MiB") + ", " +
           withUnit(peak / inputMib, 2, "") + "× the input";
  }
  const double time = median(base.milliseconds);
  return "; baseline build " + withUnit(time, 1, "ms") + ", " + withUnit(time / iconvTime, 2, "") +
         "× iconv's, page faults " + withUnit(median(base.minorFaults), 0, "");
}

void measure(const Comparison& comparison, const Options& options, ResultTable& table) {
  Costs ours, theirs, base;
  std::vector<std::string> baseCommand = comparison.command;
  baseCommand.front() = options.baseline;
  for (int round = 0; round < options.runs; ++round) {
    ours.add(run(comparison.command));
    theirs.add(run(comparison.iconv));
    if (!options.baseline.empty()) base.add(run(baseCommand));
  }
  // The table's runner gives each program's rows the machine's load.
  const std::string floor =
      "floor (the measuring process's own peak): " +
      withUnit(static_cast<double>(peakResidentKibOf(::getpid())) / 1024, 1, "MiB");
  const double inputMib = mib(comparison.input);
  const double peak = median(ours.peakMib), iconvPeak = median(theirs.peakMib);
  const double time = median(ours.milliseconds), iconvTime = median(theirs.milliseconds);
  const std::string runs = " (median of " + std::to_string(options.runs) + ")";
  table.add({comparison.what + ": peak memory" + runs,
             withUnit(peak, 1, "MiB") + ", " + withUnit(peak / inputMib, 2, "") + "× the input",
             "input " + withUnit(inputMib, 1, "MiB") + "; iconv " + withUnit(iconvPeak, 1, "MiB") +
                 besideBaseline(base, inputMib, iconvTime, true) + "; " + floor,
             "≤ " + withUnit(PEAK_PER_INPUT, 1, "") + "× the input",
             verdictAtMost(peak, PEAK_PER_INPUT * inputMib)});
  table.add({comparison.what + ": time" + runs,
             withUnit(time, 1, "ms") + ", " + withUnit(time / iconvTime, 2, "") + "× iconv's",
             "iconv " + withUnit(iconvTime, 1, "ms") + "; page faults " +
                 withUnit(median(ours.minorFaults), 0, "") + " against iconv's " +
                 withUnit(median(theirs.minorFaults), 0, "") +
                 besideBaseline(base, inputMib, iconvTime, false),
             "≤ " + withUnit(TIME_PER_ICONV, 1, "") + "× iconv",
             verdictAtMost(time, TIME_PER_ICONV * iconvTime)});
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--quick") {
      options.runs = 1;
    } else if (argument == "--binary" && i + 1 < argc) {
      options.binary = argv[++i];
    } else if (argument == "--baseline" && i + 1 < argc) {
      options.baseline = fs::absolute(argv[++i]).string();
    } else {
      throw std::invalid_argument(
          "usage: command_bench [--quick] [--binary PATH] [--baseline PATH]");
    }
  }
  options.binary = fs::absolute(options.binary).string();
  return options;
}

// Makes the maximal list in a child process of its own. A spawned command
// counts the memory of the process that spawns it at its start (Linux takes
// the peak of the memory it leaves at exec into the peak it reports), so
// this process must never hold a list.
void writeMaximalListApart(const std::string& fileName) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    try {
      writeMaximalList(fileName);
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("cannot write the maximal list");
}

void measureAll(const Options& options, ResultTable& table) {
  const test_support::ScratchDirectory directory;
  writeMaximalListApart("maximal.vcb");
  const std::string& binary = options.binary;
  // The inputs of the imports: the export's own text, and the same text in
  // windows-1252.
  run({binary, "export", "maximal", "maximal.txt"});
  run({"iconv", "-f", "UTF-8", "-t", "WINDOWS-1252", "-o", "maximal-1252.txt", "maximal.txt"});
  const std::string listSize = withUnit(mib("maximal.vcb"), 1, "MiB");
  const std::string textSize = withUnit(mib("maximal.txt"), 1, "MiB");
  const std::vector<Comparison> comparisons{
      {"export of a maximal list (" + listSize + " list file to UTF-8 text)",
       {binary, "export", "maximal", "out.txt"},
       {"iconv", "-f", "CP437", "-t", "UTF-8", "-o", "iconv.txt", "maximal.vcb"},
       "maximal.vcb"},
      {"import of a maximal list (" + textSize + " of UTF-8 text, saved)",
       {binary, "import", "maximal.txt", "copy"},
       {"iconv", "-f", "UTF-8", "-t", "CP437", "-o", "iconv.vcb", "maximal.txt"},
       "maximal.txt"},
      {"import of a maximal list in windows-1252 (" + withUnit(mib("maximal-1252.txt"), 1, "MiB") +
           " of text, saved)",
       {binary, "import", "--encoding", "windows-1252", "maximal-1252.txt", "copy"},
       {"iconv", "-f", "WINDOWS-1252", "-t", "CP437", "-o", "iconv.vcb", "maximal-1252.txt"},
       "maximal-1252.txt"},
  };
  for (const Comparison& comparison : comparisons) {
    try {
      measure(comparison, options, table);
    } catch (const std::exception& failure) {
      table.addFailure(comparison.what, failure.what());
    }
  }
}

}  // namespace
}  // namespace lexibox::bench

int main(int argc, char** argv) {
  using namespace lexibox::bench;
  try {
    const Options options = parseOptions(argc, argv);
    ResultTable table;
    measureAll(options, table);
    table.printRows(std::cout);
    return table.anyFailed() ? 1 : 0;
  } catch (const std::exception& failure) {
    std::cerr << "command_bench: " << failure.what() << "\n";
    return 2;
  }
}
