// SPDX-License-Identifier: MIT
// How the quiz's random draw behaves as the pool of words still to ask shrinks:
// every slot of a whole quiz drawn in-process over a scripted clock, counting the
// rejected attempts per slot and the time a user would wait for the draw.
// Prints markdown table rows.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "lists/vocab_list.h"
#include "platform/clock.h"
#include "quiz/draw_word.h"
#include "quiz/random_generator.h"
#include "result_table.h"
#include "sample_stats.h"

namespace lexibox::bench {
namespace {

using std::chrono::nanoseconds;

// A clock that moves only when the program sleeps or the script lets time pass,
// and counts how often the draw reads the time of day (once per attempt).
class DrawClock : public Clock {
 public:
  explicit DrawClock(nanoseconds startOfDay) : virtualNow_(startOfDay) {}

  nanoseconds now() override { return virtualNow_; }
  void sleepFor(nanoseconds duration) override {
    if (duration.count() > 0) virtualNow_ += duration;
  }
  TimeOfDay timeOfDay() override {
    ++reads_;
    const long long hundredths = virtualNow_.count() / 10'000'000 % (24LL * 3600 * 100);
    return TimeOfDay{static_cast<int>(hundredths / 360000),
                     static_cast<int>(hundredths / 6000 % 60),
                     static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
  }

  long long reads() const { return reads_; }

 private:
  nanoseconds virtualNow_;
  long long reads_ = 0;
};

// What one slot of a quiz cost.
struct SlotCost {
  long long retries = 0;
  double waitMs = 0;  // time the user waits: computing plus sleeping for the clock
};

// Draws every slot of one quiz of `words` words, all answered right, the user
// taking between 1.5 and 3 s per question.
std::vector<SlotCost> drawWholeQuiz(int words, int run) {
  using namespace std::chrono;
  DrawClock clock(hours(12) + milliseconds(7310) * run);
  RandomGenerator random;
  AnsweredRight answeredRight{};
  std::vector<SlotCost> costs;
  for (int slot = 1; slot <= words; ++slot) {
    const long long readsBefore = clock.reads();
    const nanoseconds virtualBefore = clock.now();
    const auto realBefore = steady_clock::now();
    answeredRight[slot] = drawWord(slot, answeredRight, words, clock, random);
    const double computeMs = duration<double, std::milli>(steady_clock::now() - realBefore).count();
    const double sleptMs = duration<double, std::milli>(clock.now() - virtualBefore).count();
    costs.push_back({clock.reads() - readsBefore - 1, computeMs + sleptMs});
    clock.sleepFor(milliseconds(1500 + (slot * 370 + run * 130) % 1500));
  }
  return costs;
}

void addRows(ResultTable& table, const std::vector<std::vector<SlotCost>>& runs, int words) {
  std::vector<double> totals;
  for (const auto& run : runs) {
    double total = 0;
    for (const SlotCost& cost : run) total += cost.waitMs;
    totals.push_back(total);
  }
  const std::string of = " (" + std::to_string(runs.size()) + " scripted quizzes)";
  table.add({"draw: time drawing words in a whole " + std::to_string(words) + "-word quiz" + of,
             withUnit(median(totals), 2, "ms") + " median, " +
                 withUnit(percentile(totals, 1), 2, "ms") + " max",
             "", "", "info"});
  for (const auto& [first, last] : slotBuckets(words)) {
    std::vector<double> retries, waits;
    for (const auto& run : runs) {
      for (int slot = first; slot <= last; ++slot) {
        const SlotCost& cost = run.at(static_cast<std::size_t>(slot - 1));
        retries.push_back(static_cast<double>(cost.retries));
        waits.push_back(cost.waitMs);
      }
    }
    double mean = 0;
    for (double value : retries) mean += value / static_cast<double>(retries.size());
    table.add({"draw: retries per slot and wait per draw, slots " + std::to_string(first) + "–" +
                   std::to_string(last) + " (mean / max; median / max)",
               withUnit(mean, 1, "") + " / " + withUnit(percentile(retries, 1), 0, "") + "; " +
                   withUnit(median(waits), 3, "ms") + " / " +
                   withUnit(percentile(waits, 1), 3, "ms"),
               "", "", "info"});
  }
}

}  // namespace
}  // namespace lexibox::bench

int main(int argc, char** argv) {
  using namespace lexibox::bench;
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  const int runs = quick ? 3 : 31;
  std::vector<std::vector<SlotCost>> costs;
  for (int run = 0; run < runs; ++run) costs.push_back(drawWholeQuiz(lexibox::MAX_WORDS, run));
  ResultTable table;
  addRows(table, costs, lexibox::MAX_WORDS);
  table.printRows(std::cout);
  return 0;
}
