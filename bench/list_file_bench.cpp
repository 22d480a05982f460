// SPDX-License-Identifier: MIT
// Saving and loading list files, and their export and import as UTF-8 text,
// beside reading the same file once with plain buffered stdio. Each benchmark reports its bytes per
// second and "vs_plain_read", its time per iteration divided by the plain read's. A save flushes to
// disk, so it is also shown beside a plain write that does.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/list_commands.h"
#include "convert/html_nesting.h"
#include "convert/list_text_reader.h"
#include "lists/file_byte_source.h"
#include "lists/file_error.h"
#include "lists/list_file.h"
#include "lists/list_reader.h"
#include "lists/list_writer.h"
#include "lists/vocab_list.h"
#include "support/scratch_directory.h"

namespace lexibox {
namespace {

using Clock = std::chrono::steady_clock;

VocabList makeList(std::size_t fieldBytes) {
  VocabList list;
  list.comment = "benchmark list";
  for (int i = 1; i <= MAX_WORDS; ++i) {
    list.word(i) = std::string(fieldBytes, static_cast<char>('a' + i % 26));
    list.definition(i) = std::string(fieldBytes, static_cast<char>('A' + i % 26));
  }
  list.wordCount = MAX_WORDS;
  return list;
}

// Typical pairs are a word and a short phrase; a maximal list fills every text.
VocabList listFor(int64_t kind) {
  return makeList(kind == 0 ? 12 : MAX_TEXT_BYTES);
}

// One plain buffered read of the whole file into a buffer sized from the
// file's size: what reading the file costs at the least. Returns the bytes read.
std::size_t plainRead(const char* name) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) std::abort();
  struct stat status {};
  if (::fstat(::fileno(file), &status) != 0) std::abort();
  const auto size = static_cast<std::size_t>(status.st_size);
  const auto buffer = std::make_unique_for_overwrite<char[]>(size + 1);
  const std::size_t got = std::fread(buffer.get(), 1, size + 1, file);
  benchmark::DoNotOptimize(buffer.get());
  std::fclose(file);
  return got;
}

// The best of several plain reads, in seconds.
double plainReadSeconds(const char* name) {
  double best = 1e9;
  for (int i = 0; i < 20; ++i) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(plainRead(name));
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

template <typename Operation>
void measure(benchmark::State& state, const char* name, Operation operation) {
  const double plain = plainReadSeconds(name);
  const auto fileBytes = static_cast<int64_t>(std::filesystem::file_size(name));
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    operation();
    total += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.SetBytesProcessed(state.iterations() * fileBytes);
  state.counters["file_bytes"] = static_cast<double>(fileBytes);
  state.counters["vs_plain_read"] = total / static_cast<double>(state.iterations()) / plain;
}

// A plain buffered write of the same bytes, flushed to disk like a save.
void plainSyncedWrite(const char* name, const std::string& bytes) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
  ::fsync(::fileno(file));
  std::fclose(file);
}

void BM_SaveList(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  const VocabList list = listFor(state.range(0));
  saveList("bench.vcb", list);
  measure(state, "bench.vcb", [&] { saveList("bench.vcb", list); });
}

void BM_PlainSyncedWrite(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  const VocabList list = listFor(state.range(0));
  saveList("bench.vcb", list);
  const std::string bytes = listFileBytes(list);
  measure(state, "bench.vcb", [&] { plainSyncedWrite("plain.vcb", bytes); });
}

void BM_LoadList(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  saveList("bench.vcb", listFor(state.range(0)));
  VocabList list;
  measure(state, "bench.vcb", [&] {
    loadList("bench.vcb", list);
    benchmark::DoNotOptimize(list.wordCount);
  });
}

void BM_ReadListComment(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  saveList("bench.vcb", listFor(state.range(0)));
  measure(state, "bench.vcb", [&] { benchmark::DoNotOptimize(readListComment("bench.vcb")); });
}

void BM_PlainRead(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  saveList("bench.vcb", listFor(state.range(0)));
  measure(state, "bench.vcb", [&] { benchmark::DoNotOptimize(plainRead("bench.vcb")); });
}

constexpr std::uintmax_t TEN_GIGABYTES = std::uintmax_t{10} << 30;

// How long the program takes to give up on a 10 GB sparse file offered as a
// list: it is refused from its size.
void BM_RefuseHugeFile(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  std::FILE* file = std::fopen("huge.vcb", "wb");
  if (file == nullptr) std::abort();
  std::fclose(file);
  std::filesystem::resize_file("huge.vcb", TEN_GIGABYTES);
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(readListComment("huge.vcb"));
      std::abort();
    } catch (const FileError&) {
    }
  }
}

// How long a file that was empty when it was opened, and then grows to 10 GB,
// keeps the reader: until it passes the bound.
void BM_GrowingFileRead(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove("grow.vcb");
    std::FILE* file = std::fopen("grow.vcb", "wb");
    if (file == nullptr) std::abort();
    std::fclose(file);
    std::optional<FileByteSource> source(std::in_place, "grow.vcb");
    std::filesystem::resize_file("grow.vcb", TEN_GIGABYTES);
    state.ResumeTiming();
    try {
      benchmark::DoNotOptimize(readComment(*source));
      std::abort();
    } catch (const FileError&) {
    }
  }
}

BENCHMARK(BM_RefuseHugeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowingFileRead)->Unit(benchmark::kMillisecond);

// The list of listFor() with every eighth byte an accented letter, so that
// the text of its export is not plain ASCII.
VocabList accentedListFor(int64_t kind) {
  VocabList list = listFor(kind);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(list.wordCount); ++i) {
    for (std::string* text : {&list.words[i], &list.definitions[i]}) {
      for (std::size_t at = 0; at < text->size(); at += 8) (*text)[at] = '\x82';
    }
  }
  return list;
}

// The export command: the list file read, turned into text, the text file written.
void BM_ExportList(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  saveList("bench.vcb", accentedListFor(state.range(0)));
  std::ostringstream out, err;
  measure(state, "bench.vcb", [&] {
    if (exportList("bench", "bench.txt", "", out, err) != 0) std::abort();
  });
}

// The import command: the text file read and turned into a list, which is saved.
void BM_ImportList(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  saveList("bench.vcb", accentedListFor(state.range(0)));
  std::ostringstream out, err;
  if (exportList("bench", "bench.txt", "", out, err) != 0) std::abort();
  measure(state, "bench.txt", [&] {
    if (importList("bench.txt", "copy", {}, "", out, err) != 0) std::abort();
  });
}

// The import of text whose layout is guessed: the export without its
// header lines, as a spreadsheet saves tab-separated text, so that the first
// rows tell the separator and the import writes the line of what it took.
void BM_ImportGuessedText(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  saveList("bench.vcb", accentedListFor(state.range(0)));
  std::ostringstream out, err;
  if (exportList("bench", "full.txt", "", out, err) != 0) std::abort();
  std::ifstream file("full.txt", std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  text.erase(0, text.find("\n# ") + 1);
  std::ofstream("bench.txt", std::ios::binary) << text;
  measure(state, "bench.txt", [&] {
    err.str("");
    if (importList("bench.txt", "copy", {}, "", out, err) != 0) std::abort();
  });
}

// One plain read of the exported text: the one reference of the import's
// figures, so that they compare with each other.
void BM_PlainReadText(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  saveList("bench.vcb", accentedListFor(state.range(0)));
  std::ostringstream out, err;
  if (exportList("bench", "bench.txt", "", out, err) != 0) std::abort();
  measure(state, "bench.txt", [&] { benchmark::DoNotOptimize(plainRead("bench.txt")); });
}

// The import's conversion alone, from text in memory to the pairs.
void BM_ImportConversion(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  saveList("bench.vcb", accentedListFor(state.range(0)));
  std::ostringstream out, err;
  if (exportList("bench", "bench.txt", "", out, err) != 0) std::abort();
  std::ifstream file("bench.txt", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  measure(state, "bench.txt", [&] {
    const ImportResult result = importListText(text, "bench.txt", {});
    if (!result.succeeded()) std::abort();
    benchmark::DoNotOptimize(result.list.pairs.data());
  });
}

// `times` copies of `piece`.
std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Text at the bound on combining marks: `state.range(0)` characters, each a
// letter and 30 marks of two classes in turn (above, below), so that
// normalising must reorder every run; 100 such characters to a definition.
void BM_ImportMarksAtTheCap(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  const std::string character = "a" + repeated("\xCC\x81\xCC\x96", 15);
  const auto characters = static_cast<std::size_t>(state.range(0));
  std::string text;
  for (std::size_t done = 0; done < characters; done += 100) {
    text += "w\t" + repeated(character, std::min<std::size_t>(100, characters - done)) + "\n";
  }
  std::ofstream("marks.txt", std::ios::binary) << text;
  measure(state, "marks.txt", [&] {
    benchmark::DoNotOptimize(importListText(text, "marks.txt", {}).diagnostics.errorCount());
  });
}

// One letter and 100,000 marks in a row, of two classes in turn: refused at
// its 31st mark instead of being reordered whole.
void BM_ImportLongMarkRun(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  const std::string text = "w\ta" + repeated("\xCC\x81\xCC\x96", 50'000) + "\n";
  std::ofstream("run.txt", std::ios::binary) << text;
  measure(state, "run.txt", [&] {
    benchmark::DoNotOptimize(importListText(text, "run.txt", {}).diagnostics.errorCount());
  });
}

// One line of `state.range(0)` characters that code page 437 lacks (U+0100),
// every one refused: one error for the run, its place found in one pass.
// Time in proportion to the line shows as 100× the time for 100× the line.
void BM_ImportRefusedLine(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  const std::string text =
      "w\t" + repeated("\xC4\x80", static_cast<std::size_t>(state.range(0))) + "\n";
  std::ofstream("refused.txt", std::ios::binary) << text;
  measure(state, "refused.txt", [&] {
    if (importListText(text, "refused.txt", {}).diagnostics.errorCount() != 1) std::abort();
  });
}

// A field of `state.range(0)` nested tags, read as HTML: past 1,000 it is
// refused at its 1,001st tag before it is parsed; at 1,000 it is parsed.
void BM_ImportNestedHtml(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  const auto tags = static_cast<std::size_t>(state.range(0));
  const std::string text = "w\t" + repeated("<b>", tags) + "x\n";
  std::ofstream("nested.txt", std::ios::binary) << text;
  ImportOptions options;
  options.html = true;
  const std::size_t errors = tags > MOST_NESTED_HTML_ELEMENTS ? 1 : 0;
  measure(state, "nested.txt", [&] {
    if (importListText(text, "nested.txt", options).diagnostics.errorCount() != errors) {
      std::abort();
    }
  });
}

// A field of `state.range(0)` sound and cloze openings that close nothing,
// after the field's last "]": each is known for text at once, so that the
// time grows with the field (a search to its end for each took 9 ms for
// 10,000 and 0.9 s for 100,000).
void BM_ImportUnclosedMarkup(benchmark::State& state) {
  const test_support::ScratchDirectory directory;
  const std::string text =
      "w\t]" + repeated("[sound:{{c1::", static_cast<std::size_t>(state.range(0))) + "\n";
  std::ofstream("markup.txt", std::ios::binary) << text;
  measure(state, "markup.txt", [&] {
    // The one error: the definition is longer than a list file holds.
    if (importListText(text, "markup.txt", {}).diagnostics.errorCount() != 1) std::abort();
  });
}

// Argument 0: 500 typical pairs; 1: 500 pairs of the longest texts.
BENCHMARK(BM_SaveList)->ArgName("maximal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadList)->ArgName("maximal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadListComment)->ArgName("maximal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSyncedWrite)->ArgName("maximal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRead)->ArgName("maximal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportList)->ArgName("maximal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportList)->ArgName("maximal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportGuessedText)->ArgName("maximal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainReadText)->ArgName("maximal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportConversion)->ArgName("maximal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportMarksAtTheCap)
    ->ArgName("characters")
    ->Arg(2'000)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLongMarkRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRefusedLine)
    ->ArgName("characters")
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Arg(5'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportUnclosedMarkup)
    ->ArgName("openings")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportNestedHtml)
    ->ArgName("tags")
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexibox
