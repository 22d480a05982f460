// SPDX-License-Identifier: MIT
// The quiz's answer field over the scripted platform, in-process: typing an
// answer of N bytes that runs on over N / 66 rows, and the same with ten
// Backspaces at its end. A Backspace in a field of several rows writes the
// whole text again over the screen the field found, so its cost grows with
// the text: the difference of the two rows, divided by ten, is the time one
// Backspace takes to show at that length (the longest word is 32,767 bytes).
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "console/field_editor.h"
#include "support/scripted_platform.h"

namespace lexibox {
namespace {

constexpr int ANSWER_ROW = 7;
constexpr int ANSWER_COLUMN = 13;  // after "Word======> "
constexpr char BACKSPACE = 8;
constexpr char ENTER = 13;

void answerField(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const auto backspaces = static_cast<std::size_t>(state.range(1));
  std::string keys;
  for (std::size_t i = 0; i < length; ++i) keys += static_cast<char>('a' + i % 26);
  keys.append(backspaces, BACKSPACE);
  keys += ENTER;
  for (auto _ : state) {
    ScriptedPlatform platform;
    Console console(platform.platform());
    console.moveCursor(ANSWER_ROW, 1);
    console.writeText("Word======> ", false);
    platform.type(keys);
    std::string answer;
    editField(console, answer, ANSWER_COLUMN, FieldLimits{}, FieldRows::RunOn);
    benchmark::DoNotOptimize(answer);
  }
}

BENCHMARK(answerField)
    ->ArgNames({"bytes", "backspaces"})
    ->ArgsProduct({{66, 2000, 32767}, {0, 10}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexibox
