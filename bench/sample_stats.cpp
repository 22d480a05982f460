// SPDX-License-Identifier: MIT
#include "sample_stats.h"

#include <algorithm>
#include <cmath>

namespace lexibox::bench {

// The statistics sort their own by-value copy, so the caller's samples keep their order;
// slotBuckets works from the word count alone.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Ten values at 0.25 give rank 3, so index 2; the clamp keeps fraction 0 from indexing before
  // the start.
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::vector<std::pair<int, int>> slotBuckets(int words) {
  std::vector<std::pair<int, int>> buckets;
  const int tail = words - std::max(1, words / 50) + 1;
  // Nine words give width 1 and so nine single-slot buckets, not six.
  const int width = std::max(1, words / 5);
  for (int first = 1; first < tail; first += width) {
    buckets.emplace_back(first, std::min(tail - 1, first + width - 1));
  }
  buckets.emplace_back(tail, words);
  return buckets;
}

}  // namespace lexibox::bench
