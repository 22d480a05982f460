// SPDX-License-Identifier: MIT
// What a user feels of the real program, measured in a pseudo-terminal beside
// the programs a user would compare it with: start-up, idle cost, key echo,
// peak memory, a whole quiz run and memory under a paste flood. Prints
// markdown table rows.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lexibox_dialogue.h"
#include "process_readings.h"
#include "result_table.h"
#include "sample_stats.h"
#include "support/scratch_directory.h"

#ifndef LEXIBOX_BUILT_BINARY
#define LEXIBOX_BUILT_BINARY "lexibox"
#endif

namespace lexibox::bench {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// How much each measurement repeats; --quick makes every count small.
struct Options {
  std::string binary = LEXIBOX_BUILT_BINARY;
  std::string baseline;    // another build to measure beside it at start-up, if any
  int runs = 7;            // start-ups, memory readings
  int echoes = 300;        // key echoes per editor
  double idleSeconds = 2;  // length of one idle window
  int idleWindows = 5;     // windows per idle state
  int quizWords = 500;     // words of the scripted quiz run
  int quizRuns = 3;
  int pasteSeconds = 60;  // length of the paste flood into a field
  std::string only;       // when set, only the measurements whose name holds it
};

constexpr char32_t BLOCK_GLYPH = U'\u2591';  // the field editor's flickering block
constexpr const char* QUIZ_COMMENT = "bench words";
constexpr const char* MAXIMAL_COMMENT = "maximal list";
constexpr int FIELD_BYTES = 32767;
constexpr int MAX_PAIRS = 500;
// A step that never comes: generous, since an exit held up for good is what
// the stalled-device measurement would show.
constexpr milliseconds STALL_STEP{20000};

// Keeps reading the program's output (so that it never blocks on a full
// terminal) for `duration`.
void keepReading(e2e::PtySession& session, std::chrono::microseconds duration) {
  const auto end = SteadyClock::now() + duration;
  session.waitUntil(
      "", [&] { return SteadyClock::now() >= end; },
      std::chrono::duration_cast<milliseconds>(duration) + milliseconds(1));
}

double millisecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// A fresh directory under the system's temporary directory, removed at the end.
class TempDirectory : public test_support::ScratchDirectory {
 public:
  TempDirectory() : ScratchDirectory(Entered::No) {}
};

// A list file of `count` pairs wN / dN, so that an answer follows from the definition.
void writeQuizList(const std::string& file, int count) {
  std::ofstream out(file, std::ios::binary);
  out << QUIZ_COMMENT << "\r\n";
  for (int i = 1; i <= count; ++i) out << "\"w" << i << "\",\"d" << i << "\"\r\n";
}

// A list file of 500 pairs whose words and definitions have the longest length a text can have.
void writeMaximalList(const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  const std::string word(FIELD_BYTES, 'w');
  const std::string definition(FIELD_BYTES, 'd');
  out << MAXIMAL_COMMENT << "\r\n";
  for (int i = 1; i <= MAX_PAIRS; ++i) out << '"' << word << "\",\"" << definition << "\"\r\n";
}

// The word of definition dN is wN.
std::string answerFor(std::string definition) {
  if (!definition.empty()) definition.front() = 'w';
  return definition;
}

// --- start-up and peak memory -------------------------------------------------

struct StartReadings {
  std::vector<double> startMs;
  std::vector<double> peakKib;
};

// One start of the program in `directory`, to its menu.
void startLexiboxOnce(const std::string& binary, const std::string& directory,
                      StartReadings& readings) {
  LexiboxDialogue dialogue(binary, directory);
  const auto drawn = dialogue.waitMenu();
  readings.startMs.push_back(millisecondsBetween(dialogue.startedAt(), drawn));
  keepReading(dialogue.session(), milliseconds(100));
  readings.peakKib.push_back(static_cast<double>(peakResidentKibOf(dialogue.session().pid())));
  dialogue.exit();
}

// One start of dialog, to its box.
void startDialogOnce(StartReadings& readings) {
  e2e::SessionOptions start;
  start.command = {"dialog", "--msgbox", "hi", "10", "30"};
  const auto startedAt = SteadyClock::now();
  e2e::PtySession session(start);
  const auto drawn = waitFor(
      session, "dialog's box (is dialog installed?)",
      [&] { return screenContains(session, "hi") && screenContains(session, "OK"); },
      milliseconds(10000));
  readings.startMs.push_back(millisecondsBetween(startedAt, drawn));
  keepReading(session, milliseconds(100));
  readings.peakKib.push_back(static_cast<double>(peakResidentKibOf(session.pid())));
  session.type("\r");
  session.waitForExit(milliseconds(2000));
}

StartReadings startDialog(const Options& options) {
  StartReadings readings;
  for (int run = 0; run < options.runs; ++run) startDialogOnce(readings);
  return readings;
}

void measureStartAndMenuMemory(const Options& options, ResultTable& table) {
  // The programs take turns, so that a change in the machine's load between
  // rounds weighs on each of them alike.
  StartReadings ours, theirs, base;
  TempDirectory directory;
  for (int run = 0; run < options.runs; ++run) {
    startLexiboxOnce(options.binary, directory.path(), ours);
    startDialogOnce(theirs);
    if (!options.baseline.empty()) startLexiboxOnce(options.baseline, directory.path(), base);
  }
  // Another build of the program, measured in the same run, beside dialog.
  std::string startBaseline, memoryBaseline;
  if (!options.baseline.empty()) {
    startBaseline = "; baseline build: " + withUnit(median(base.startMs), 1, "ms");
    memoryBaseline = "; baseline build: " + withUnit(median(base.peakKib) / 1024, 1, "MiB");
  }
  // The program keeps the C++ runtime shared, for its security updates; dialog,
  // a C program, loads none: the aim allows the program a quarter more.
  constexpr double BESIDE_DIALOG = 1.25;
  const std::string aim = "≤ " + withUnit(BESIDE_DIALOG, 2, "") + "× dialog";
  const auto timesDialog = [](double program, double dialog) {
    return withUnit(program / dialog, 2, "") + "× dialog's";
  };
  const double startOurs = median(ours.startMs), startTheirs = median(theirs.startMs);
  table.add({"start-up, exec to menu drawn (median of " + std::to_string(options.runs) + ")",
             withUnit(startOurs, 1, "ms") + ", " + timesDialog(startOurs, startTheirs),
             "dialog --msgbox: " + withUnit(startTheirs, 1, "ms") + startBaseline, aim,
             verdictAtMost(startOurs, BESIDE_DIALOG * startTheirs)});
  const double memoryOurs = median(ours.peakKib) / 1024;
  const double memoryTheirs = median(theirs.peakKib) / 1024;
  table.add({"peak memory (VmHWM) at the menu",
             withUnit(memoryOurs, 1, "MiB") + ", " + timesDialog(memoryOurs, memoryTheirs),
             "dialog at its box: " + withUnit(memoryTheirs, 1, "MiB") + memoryBaseline, aim,
             verdictAtMost(memoryOurs, BESIDE_DIALOG * memoryTheirs)});
}

// Peak memory after one maximal list and after a second one over it, and
// the resident memory left at the menu, one reading a run.
struct MaximalLoadReadings {
  std::vector<double> firstPeak, secondPeak, secondResident;
};

void loadTwoMaximalListsOnce(const std::string& binary, const std::string& directory,
                             MaximalLoadReadings& readings) {
  LexiboxDialogue dialogue(binary, directory);
  dialogue.waitMenu();
  dialogue.openList("maximal", MAXIMAL_COMMENT);
  keepReading(dialogue.session(), milliseconds(100));
  const pid_t pid = dialogue.session().pid();
  readings.firstPeak.push_back(static_cast<double>(peakResidentKibOf(pid)) / 1024);
  // A second list loaded over the first: the first must give its memory
  // back before the second takes its own.
  dialogue.openList("second", MAXIMAL_COMMENT, "maximal.vcb");
  keepReading(dialogue.session(), milliseconds(100));
  readings.secondPeak.push_back(static_cast<double>(peakResidentKibOf(pid)) / 1024);
  readings.secondResident.push_back(static_cast<double>(residentKibOf(pid)) / 1024);
  dialogue.exit();
}

void measureMaximalListMemory(const Options& options, ResultTable& table) {
  TempDirectory directory;
  const std::string file = directory.path() + "/maximal.vcb";
  writeMaximalList(file);
  fs::copy_file(file, directory.path() + "/second.vcb");
  const double fileMib = static_cast<double>(fs::file_size(file)) / (1024 * 1024);
  MaximalLoadReadings ours, base;
  for (int run = 0; run < std::max(1, options.runs / 2); ++run) {
    loadTwoMaximalListsOnce(options.binary, directory.path(), ours);
    if (!options.baseline.empty())
      loadTwoMaximalListsOnce(options.baseline, directory.path(), base);
  }
  const auto baseline = [&](const std::vector<double>& readings) {
    return readings.empty() ? std::string()
                            : "; baseline build: " + withUnit(median(readings), 1, "MiB");
  };
  const double peak = median(ours.firstPeak);
  const double dialogPeak = median(startDialog(options).peakKib) / 1024;
  const std::string fileSize = "list file: " + withUnit(fileMib, 1, "MiB");
  table.add({"peak memory after loading a maximal list (500 × 2 × 32,767 B)",
             withUnit(peak, 1, "MiB"),
             "dialog at its box: " + withUnit(dialogPeak, 1, "MiB") + "; " + fileSize +
                 baseline(base.firstPeak),
             "≤ 2 × file", verdictAtMost(peak, 2 * fileMib)});
  constexpr double SECOND_LOAD_PER_FILE = 1.3;
  const double secondPeak = median(ours.secondPeak);
  table.add(
      {"peak memory after loading a second maximal list over the first",
       withUnit(secondPeak, 1, "MiB") + ", " + withUnit(secondPeak / fileMib, 2, "") + "× the file",
       fileSize + "; resident at the menu after it: " +
           withUnit(median(ours.secondResident), 1, "MiB") + baseline(base.secondPeak),
       "≤ " + withUnit(SECOND_LOAD_PER_FILE, 1, "") + "× file",
       verdictAtMost(secondPeak, SECOND_LOAD_PER_FILE * fileMib)});
}

// --- idle cost ----------------------------------------------------------------

struct IdleReadings {
  std::vector<double> cpuPercent;
  std::vector<double> bytesPerSecond;
  double blockSeconds = 0;  // time the block stood in the watched cell
  double seconds = 0;
};

// Watches the waiting program for a few windows. The cell can only change when
// output is read, so the share of time it shows the block is exact between reads.
IdleReadings watchIdle(e2e::PtySession& session, const Options& options, int row, int column) {
  IdleReadings readings;
  keepReading(session, milliseconds(300));  // let the last drawing settle
  const auto length = std::chrono::duration_cast<SteadyClock::duration>(
      std::chrono::duration<double>(options.idleSeconds));
  for (int window = 0; window < options.idleWindows; ++window) {
    const auto cpuBefore = cpuTimeOf(session.pid());
    const std::size_t bytesBefore = session.bytesReceived();
    const auto begin = SteadyClock::now();
    auto last = begin;
    bool block = session.terminal().cell(row, column) == BLOCK_GLYPH;
    session.waitUntil(
        "",
        [&] {
          const auto now = SteadyClock::now();
          if (block) readings.blockSeconds += std::chrono::duration<double>(now - last).count();
          last = now;
          block = session.terminal().cell(row, column) == BLOCK_GLYPH;
          return now >= begin + length;
        },
        std::chrono::duration_cast<milliseconds>(length) + milliseconds(50));
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - begin).count();
    const double cpu = std::chrono::duration<double>(cpuTimeOf(session.pid()) - cpuBefore).count();
    readings.seconds += seconds;
    readings.cpuPercent.push_back(100 * cpu / seconds);
    readings.bytesPerSecond.push_back(static_cast<double>(session.bytesReceived() - bytesBefore) /
                                      seconds);
  }
  return readings;
}

void addIdleRows(ResultTable& table, const std::string& where, const IdleReadings& readings) {
  const double cpu = median(readings.cpuPercent);
  const double bytes = median(readings.bytesPerSecond);
  table.add(
      {"idle CPU " + where, withUnit(cpu, 2, "% of a core"), "", "≤ 1 %", verdictAtMost(cpu, 1.0)});
  table.add({"idle output " + where, withUnit(bytes, 0, "B/s"), "", "≤ 2 kB/s",
             verdictAtMost(bytes, 2000)});
}

void measureIdle(const Options& options, ResultTable& table) {
  TempDirectory directory;
  writeQuizList(directory.path() + "/idle.vcb", 3);
  LexiboxDialogue dialogue(options.binary, directory.path());
  dialogue.waitMenu();
  addIdleRows(table, "at the menu prompt",
              watchIdle(dialogue.session(), options, LexiboxDialogue::CHOICE_ROW,
                        LexiboxDialogue::CHOICE_COLUMN));

  dialogue.openList("idle", QUIZ_COMMENT);
  dialogue.session().type("q\r");
  dialogue.waitQuestion(3);
  const IdleReadings field = watchIdle(dialogue.session(), options, LexiboxDialogue::ANSWER_ROW,
                                       LexiboxDialogue::ANSWER_COLUMN);
  addIdleRows(table, "in the field editor (flicker included)", field);
  const double visible = 100 * field.blockSeconds / std::max(field.seconds, 1e-9);
  table.add({"block visible in the field editor (share of the idle time)",
             withUnit(visible, 0, "%"), "", "a good part (≥ 25 %)",
             visible >= 25 ? "meets" : "misses"});

  dialogue.answer(answerFor(dialogue.definition()));
  addIdleRows(table, "at \"Press RETURN...\"",
              watchIdle(dialogue.session(), options, LexiboxDialogue::PRESS_RETURN_ROW, 16));
}

// --- key echo -----------------------------------------------------------------

// Types `key` `count` times at a typist's pace, each followed by `undo`, and
// times each echo: from the write to the read after which `cell` shows the key.
std::vector<double> timeEchoes(e2e::PtySession& session, int count, char key,
                               const std::string& undo, int row, int column) {
  std::vector<double> latencies;
  const char32_t shown = static_cast<char32_t>(key);
  for (int i = 0; i < count; ++i) {
    const auto sent = SteadyClock::now();
    session.type(std::string(1, key));
    const auto echoed = waitFor(
        session, "the echo", [&] { return session.terminal().cell(row, column) == shown; },
        milliseconds(2000));
    latencies.push_back(millisecondsBetween(sent, echoed));
    if (!undo.empty()) {
      session.type(undo);
      waitFor(
          session, "the key erased", [&] { return session.terminal().cell(row, column) != shown; },
          milliseconds(2000));
    }
    keepReading(session, milliseconds(20 + i % 17));  // tens of keys a second
  }
  return latencies;
}

// The floor: `cat` on a raw terminal echoes each byte as soon as it reads it;
// each key is followed by a Backspace so that the next lands in the same cell.
std::vector<double> catEchoes(int count) {
  e2e::SessionOptions start;
  start.command = {"/bin/sh", "-c", "stty raw -echo && exec cat"};
  e2e::PtySession session(start);
  keepReading(session, milliseconds(200));
  std::vector<double> latencies;
  for (int i = 0; i < count; ++i) {
    const char key = i % 2 == 0 ? 'a' : 'b';
    const auto sent = SteadyClock::now();
    session.type(std::string{key, '\b'});
    const auto echoed = waitFor(
        session, "cat's echo",
        [&] { return session.terminal().cell(1, 1) == static_cast<char32_t>(key); },
        milliseconds(2000));
    latencies.push_back(millisecondsBetween(sent, echoed));
    keepReading(session, milliseconds(20 + i % 17));
  }
  return latencies;
}

void addEchoRows(ResultTable& table, const std::string& where, const std::vector<double>& ours,
                 const std::vector<double>& floor) {
  const double middle = median(ours), tail = percentile(ours, 0.99);
  const std::string count = " (" + std::to_string(ours.size()) + " keys)";
  table.add({"key echo " + where + ", median" + count, withUnit(middle, 2, "ms"),
             "cat: " + withUnit(median(floor), 2, "ms"), "≤ 5 ms", verdictAtMost(middle, 5)});
  table.add({"key echo " + where + ", p99" + count, withUnit(tail, 2, "ms"),
             "cat: " + withUnit(percentile(floor, 0.99), 2, "ms"), "≤ 20 ms",
             verdictAtMost(tail, 20)});
}

void measureEcho(const Options& options, ResultTable& table) {
  const std::vector<double> floor = catEchoes(options.echoes);
  TempDirectory directory;
  writeQuizList(directory.path() + "/echo.vcb", 3);
  LexiboxDialogue dialogue(options.binary, directory.path());
  dialogue.waitMenu();
  // DEL is what an xterm sends for Backspace.
  const auto line = timeEchoes(dialogue.session(), options.echoes, 'a', "\x7f",
                               LexiboxDialogue::CHOICE_ROW, LexiboxDialogue::CHOICE_COLUMN);
  dialogue.openList("echo", QUIZ_COMMENT);
  dialogue.session().type("q\r");
  dialogue.waitQuestion(3);
  const auto field = timeEchoes(dialogue.session(), options.echoes, 'a', "\x7f",
                                LexiboxDialogue::ANSWER_ROW, LexiboxDialogue::ANSWER_COLUMN);
  addEchoRows(table, "in the field editor", field, floor);
  addEchoRows(table, "in the line editor", line, floor);
}

// --- a paste with --quiet -----------------------------------------------------

constexpr int PASTE_LETTERS = 60;
constexpr int WORD_ROW = 6, WORD_COLUMN = 7;  // the first word field of the create dialogue

// Milliseconds from writing `PASTE_LETTERS` letters at once to the read that
// shows the last of them, from (`row`, `column`) on; then erases them with
// `erase` and waits until the first cell is empty again.
double timePaste(e2e::PtySession& session, int row, int column, const std::string& erase) {
  const std::string letters(PASTE_LETTERS, 'p');
  const auto sent = SteadyClock::now();
  session.type(letters);
  const auto shown = waitFor(
      session, "the paste's last letter",
      [&] { return session.terminal().cell(row, column + PASTE_LETTERS - 1) == U'p'; },
      milliseconds(10000));
  session.type(erase);
  waitFor(
      session, "the paste erased", [&] { return session.terminal().cell(row, column) != U'p'; },
      milliseconds(10000));
  keepReading(session, milliseconds(50));
  return millisecondsBetween(sent, shown);
}

// Pastes into the first word field of the create dialogue, `runs` times,
// with the program started with `arguments`.
std::vector<double> fieldPastes(const Options& options, const std::vector<std::string>& arguments) {
  TempDirectory directory;
  e2e::SessionOptions start;
  start.command = {options.binary};
  start.command.insert(start.command.end(), arguments.begin(), arguments.end());
  start.directory = directory.path();
  e2e::PtySession session(start);
  waitFor(
      session, "the menu", [&] { return screenContains(session, "Your choice ==>"); }, STALL_STEP);
  session.type("c\r");
  waitFor(
      session, "the word field", [&] { return session.rowText(WORD_ROW) == "Word:"; }, STALL_STEP);
  std::vector<double> pastes;
  pastes.reserve(static_cast<std::size_t>(options.runs));
  const std::string backspaces(PASTE_LETTERS, '\x7f');
  for (int run = 0; run < options.runs; ++run) {
    pastes.push_back(timePaste(session, WORD_ROW, WORD_COLUMN, backspaces));
  }
  return pastes;
}

void measureQuietPaste(const Options& options, ResultTable& table) {
  const double quiet = median(fieldPastes(options, {"--quiet"}));
  const double clicking = median(fieldPastes(options, {}));
  TempDirectory directory;
  LexiboxDialogue dialogue(options.binary, directory.path());
  dialogue.waitMenu();
  std::vector<double> prompt;
  prompt.reserve(static_cast<std::size_t>(options.runs));
  // Esc empties the line at the prompt.
  for (int run = 0; run < options.runs; ++run) {
    prompt.push_back(timePaste(dialogue.session(), LexiboxDialogue::CHOICE_ROW,
                               LexiboxDialogue::CHOICE_COLUMN, "\x1b"));
  }
  const double line = median(prompt);
  table.add(
      {"60-letter paste into a word field with --quiet, write to last letter shown (median of " +
           std::to_string(options.runs) + ")",
       withUnit(quiet, 1, "ms"),
       "the same at the menu prompt: " + withUnit(line, 1, "ms") +
           "; into the field with clicks: " + withUnit(clicking, 1, "ms"),
       "≤ 2 × the prompt's", verdictAtMost(quiet, 2 * line)});
  dialogue.exit();
}

// --- the exit with a sound device that hangs -----------------------------------

// Milliseconds from "e" and Enter at the menu to the process gone, after a
// key click of the create dialogue has opened the sound device. With
// `stalled`, ALSA's default device is a file plugin writing to a FIFO that
// nobody reads, so the device never takes a sample; otherwise the program's
// own default, which on a machine without a sound card opens nothing.
double timeExit(const Options& options, bool stalled) {
  TempDirectory directory;
  e2e::SessionOptions start;
  start.command = {options.binary};
  start.directory = directory.path();
  if (stalled) {
    std::ofstream(directory.path() + "/.asoundrc")
        << "pcm.!default { type file; slave.pcm \"null\"; file \"stall.fifo\"; format \"raw\" }\n";
    if (::mkfifo((directory.path() + "/stall.fifo").c_str(), 0600) != 0)
      throw std::runtime_error("cannot make the FIFO");
    start.environment = {{"HOME", directory.path()}};
  }
  e2e::PtySession session(start);
  const auto wait = [&](const char* what, const std::string& text) {
    waitFor(
        session, what, [&] { return screenContains(session, text); }, STALL_STEP);
  };
  wait("the menu", "Your choice ==>");
  session.type("c\r");
  wait("the word field", "Word:");
  session.type("w\r");
  wait("the definition field", "Definition:");
  session.type("d\r\r");
  wait("the name prompt", "Filename to save under");
  session.type("\r");
  wait("the menu again", "Quiz in memory:");
  session.type("e\r");
  const auto asked = SteadyClock::now();
  const ::testing::AssertionResult ended = session.waitForExit(STALL_STEP);
  if (!ended) throw std::runtime_error(ended.message());
  return millisecondsBetween(asked, SteadyClock::now());
}

void measureStalledExit(const Options& options, ResultTable& table) {
  std::vector<double> stalled, working;
  for (int run = 0; run < options.runs; ++run) {
    stalled.push_back(timeExit(options, true));
    working.push_back(timeExit(options, false));
  }
  const double ours = median(stalled);
  table.add({"exit, \"e\" at the menu to the process gone, sound device hanging (median of " +
                 std::to_string(options.runs) + ")",
             withUnit(ours, 1, "ms"), "device that answers: " + withUnit(median(working), 1, "ms"),
             "≤ about 1 s", verdictAtMost(ours, 1100)});
}

// How long an ending signal takes to end the program whose terminal stopped
// reading: the menu, then resizes without reading until the program blocks
// on the full terminal, then SIGTERM.
double timeEndOnAStalledTerminal(const Options& options) {
  e2e::SessionOptions start;
  start.command = {options.binary};
  e2e::PtySession session(start);
  waitFor(
      session, "the menu", [&] { return screenContains(session, "Your choice ==>"); }, STALL_STEP);
  constexpr int RESIZES = 4000;  // at most: it stops once the program blocks
  if (!e2e::fillByResizing(session, RESIZES)) throw std::runtime_error("the terminal never filled");
  const auto sent = SteadyClock::now();
  session.sendSignal(SIGTERM);
  const ::testing::AssertionResult ended = session.waitForExitUnread(STALL_STEP);
  if (!ended) throw std::runtime_error(ended.message());
  return millisecondsBetween(sent, SteadyClock::now());
}

void measureStalledTerminalEnd(const Options& options, ResultTable& table) {
  std::vector<double> readings;
  readings.reserve(static_cast<std::size_t>(options.runs));
  for (int run = 0; run < options.runs; ++run)
    readings.push_back(timeEndOnAStalledTerminal(options));
  const double ours = median(readings);
  table.add(
      {"end on SIGTERM, terminal that stopped reading and is full, to the process gone "
       "(median of " +
           std::to_string(options.runs) + ")",
       withUnit(ours, 1, "ms"), "", "≤ about 1 s", verdictAtMost(ours, 1100)});
}

// --- a whole quiz run ---------------------------------------------------------

struct QuizReadings {
  double totalMs = 0;
  std::vector<double> turnaroundMs;  // per slot: Enter (or the choice) to the question shown
};

QuizReadings runWholeQuiz(const Options& options, const std::string& directory) {
  LexiboxDialogue dialogue(options.binary, directory);
  dialogue.waitMenu();
  dialogue.openList("quiz", QUIZ_COMMENT);
  QuizReadings readings;
  const auto begin = SteadyClock::now();
  auto asked = begin;
  dialogue.session().type("q\r");
  for (int slot = 1; slot <= options.quizWords; ++slot) {
    const auto shown = dialogue.waitQuestion(options.quizWords - slot + 1);
    readings.turnaroundMs.push_back(millisecondsBetween(asked, shown));
    dialogue.answer(answerFor(dialogue.definition()));
    asked = SteadyClock::now();
    dialogue.session().type("\r");
  }
  readings.totalMs = millisecondsBetween(begin, dialogue.waitSummary());
  dialogue.session().type("\r");
  dialogue.waitMenu("quiz.vcb");
  dialogue.exit();
  return readings;
}

void measureQuizRun(const Options& options, ResultTable& table) {
  TempDirectory directory;
  writeQuizList(directory.path() + "/quiz.vcb", options.quizWords);
  std::vector<double> totals, betweenQuestions;
  std::vector<std::vector<double>> turnarounds(static_cast<std::size_t>(options.quizWords));
  for (int run = 0; run < options.quizRuns; ++run) {
    const QuizReadings readings = runWholeQuiz(options, directory.path());
    totals.push_back(readings.totalMs);
    double sum = 0;
    for (std::size_t slot = 0; slot < readings.turnaroundMs.size(); ++slot) {
      turnarounds[slot].push_back(readings.turnaroundMs[slot]);
      sum += readings.turnaroundMs[slot];
    }
    betweenQuestions.push_back(sum);
  }
  // The draw runs between the Enter and the next question, so that time bounds it.
  table.add({"whole quiz, " + std::to_string(options.quizWords) +
                 " words answered right by a script (median of " +
                 std::to_string(options.quizRuns) + ")",
             withUnit(median(totals) / 1000, 2, "s") + ", of which Enter to next question " +
                 withUnit(median(betweenQuestions), 1, "ms"),
             "", "", "info"});
  for (const auto& [first, last] : slotBuckets(options.quizWords)) {
    std::vector<double> bucket;
    for (int slot = first; slot <= last; ++slot) {
      const std::vector<double>& times = turnarounds.at(static_cast<std::size_t>(slot - 1));
      bucket.insert(bucket.end(), times.begin(), times.end());
    }
    table.add({"quiz: Enter to the next question drawn and shown, slots " + std::to_string(first) +
                   "–" + std::to_string(last) + " (median / max)",
               withUnit(median(bucket), 2, "ms") + " / " + withUnit(percentile(bucket, 1), 2, "ms"),
               "", "", "info"});
  }
}

// --- memory under a paste flood ------------------------------------------------

constexpr int PASTE_SAMPLE_SECONDS = 5;

// Pastes Backspace into the first word field for the whole flood, as fast as
// the terminal takes it, and samples the resident memory every few seconds.
// Each Backspace clicks, so the field takes about 190 a second: the rest
// piles up wherever the program lets it.
void measurePasteFlood(const Options& options, ResultTable& table) {
  TempDirectory directory;
  LexiboxDialogue dialogue(options.binary, directory.path());
  dialogue.waitMenu();
  e2e::PtySession& session = dialogue.session();
  session.type("c\r");
  waitFor(
      session, "the first word field", [&] { return screenContains(session, "Word:"); },
      LexiboxDialogue::STEP);
  const std::string paste(4096, '\x7f');
  const double before = static_cast<double>(residentKibOf(session.pid())) / 1024;
  std::vector<double> samples;
  std::size_t sent = 0;
  const auto start = SteadyClock::now();
  for (int second = PASTE_SAMPLE_SECONDS; second <= options.pasteSeconds;
       second += PASTE_SAMPLE_SECONDS) {
    const auto sampleAt = start + std::chrono::seconds(second);
    while (SteadyClock::now() < sampleAt) {
      sent += session.typeWhatFits(paste);
      keepReading(session, milliseconds(2));
    }
    samples.push_back(static_cast<double>(residentKibOf(session.pid())) / 1024);
  }
  // The first click opens the sound device, so memory is flat from the
  // first sample of the flood on, not from the figure before it.
  const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
  std::string readings;
  for (double sample : samples)
    readings += (readings.empty() ? "" : ", ") + withUnit(sample, 1, "");
  table.add({"resident memory during a " + std::to_string(options.pasteSeconds) +
                 " s Backspace paste into a word field, every " +
                 std::to_string(PASTE_SAMPLE_SECONDS) + " s",
             readings + " MiB (" + std::to_string(sent / 1000) + " kB taken by the terminal)",
             "before the paste: " + withUnit(before, 1, "MiB"), "flat: ≤ 0.5 MiB growth",
             verdictAtMost(*highest - *lowest, 0.5)});
}

// --- main ---------------------------------------------------------------------

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--quick") {
      options.runs = 1;
      options.echoes = 20;
      options.idleSeconds = 0.5;
      options.idleWindows = 1;
      options.quizWords = 30;
      options.quizRuns = 1;
      options.pasteSeconds = 10;
    } else if (argument == "--binary" && i + 1 < argc) {
      options.binary = argv[++i];
    } else if (argument == "--only" && i + 1 < argc) {
      options.only = argv[++i];
    } else if (argument == "--baseline" && i + 1 < argc) {
      options.baseline = fs::absolute(argv[++i]).string();
    } else {
      throw std::invalid_argument("usage: pty_bench [--quick] [--binary PATH] [--baseline PATH]");
    }
  }
  options.binary = fs::absolute(options.binary).string();
  return options;
}

void measure(const std::string& name, ResultTable& table,
             void (*step)(const Options&, ResultTable&), const Options& options) {
  if (name.find(options.only) == std::string::npos) return;
  std::cerr << "pty_bench: " << name << "\n";
  try {
    step(options, table);
  } catch (const std::exception& failure) {
    table.addFailure(name, failure.what());
  }
}

}  // namespace
}  // namespace lexibox::bench

int main(int argc, char** argv) {
  using namespace lexibox::bench;
  try {
    const Options options = parseOptions(argc, argv);
    ResultTable table;
    measure("start-up and memory at the menu", table, measureStartAndMenuMemory, options);
    measure("idle cost", table, measureIdle, options);
    measure("key echo", table, measureEcho, options);
    measure("paste with --quiet", table, measureQuietPaste, options);
    measure("memory with a maximal list", table, measureMaximalListMemory, options);
    measure("whole quiz run", table, measureQuizRun, options);
    measure("exit with a hanging sound device", table, measureStalledExit, options);
    measure("memory under a paste flood", table, measurePasteFlood, options);
    measure("end on a stalled terminal", table, measureStalledTerminalEnd, options);
    table.printRows(std::cout);
    return table.anyFailed() ? 1 : 0;
  } catch (const std::exception& failure) {
    std::cerr << "pty_bench: " << failure.what() << "\n";
    return 2;
  }
}
