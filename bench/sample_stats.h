// SPDX-License-Identifier: MIT
#pragma once

#include <utility>
#include <vector>

namespace lexibox::bench {

// The median of the values (the mean of the middle two for an even count); 0 when empty.
double median(std::vector<double> values);

// The value below which `fraction` (0..1) of the values lie, nearest rank; 0 when empty.
double percentile(std::vector<double> values, double fraction);

// Question slots of a quiz of `words` words in buckets of a fifth each, the last
// 2 % apart (1–100, 101–200, …, 401–490, 491–500 for 500 words): first and last slot.
std::vector<std::pair<int, int>> slotBuckets(int words);

}  // namespace lexibox::bench
