// SPDX-License-Identifier: MIT
#include "keys/key_sequence_table.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace lexibox {

// Maps byte sequences to keys and tells whether a lookup is a whole entry, the start of a longer
// one, or both. Adding only appends and marks the list unordered; the next find() or size() sorts
// it and drops replaced duplicates, so const calls may rearrange the entries.
void KeySequenceTable::add(std::string_view bytes, Key key) {
  entries_.push_back({std::string(bytes), key});
  ordered_ = false;
}

KeySequenceTable::Lookup KeySequenceTable::find(std::string_view bytes) const {
  order();
  const auto first = std::lower_bound(
      entries_.begin(), entries_.end(), bytes,
      [](const Entry& entry, std::string_view wanted) { return entry.bytes < wanted; });
  const bool exact = first != entries_.end() && first->bytes == bytes;
  const auto after = exact ? std::next(first) : first;
  // Sorting puts extensions of a sequence directly after it, so one neighbour settles the
  // question: "ESC [ 1" is Partial because "ESC [ 1 ~" begins with it.
  const bool longer = after != entries_.end() && after->bytes.starts_with(bytes);
  if (!exact) return {longer ? Match::Partial : Match::None, Key::unknown()};
  return {longer ? Match::CompleteAndPartial : Match::Complete, first->key};
}

std::size_t KeySequenceTable::size() const {
  order();
  return entries_.size();
}

void KeySequenceTable::order() const {
  if (ordered_) return;
  // Stable, so that of equal bytes the one added last is last of its run.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.bytes < b.bytes; });
  auto kept = entries_.begin();
  for (auto run = entries_.begin(); run != entries_.end();) {
    const auto runEnd = std::find_if(run, entries_.end(),
                                     [&](const Entry& entry) { return entry.bytes != run->bytes; });
    const auto latest = std::prev(runEnd);
    // Skips moving an entry onto itself, which could lose its string.
    if (kept != latest) *kept = std::move(*latest);
    ++kept;
    run = runEnd;
  }
  entries_.erase(kept, entries_.end());
  ordered_ = true;
}

}  // namespace lexibox
