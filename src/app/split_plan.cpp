// SPDX-License-Identifier: MIT
#include "app/split_plan.h"

#include <algorithm>

#include "lists/list_file_name.h"
#include "lists/storable_text.h"
#include "lists/vocab_list.h"

namespace lexibox {
namespace {

// Divides a list too long for one file into numbered parts that cover its pairs in order, without
// gaps or overlap. planSplit takes the part count from partsFor and checks the longest name and
// comment before it builds any part, so a refusal carries no parts.
std::string partNumber(std::size_t part, std::size_t count) {
  return "(" + std::to_string(part) + "/" + std::to_string(count) + ")";
}

}  // namespace

std::size_t partsFor(std::size_t pairCount) {
  const auto perPart = static_cast<std::size_t>(MAX_WORDS);
  // Rounds up: if MAX_WORDS were 100, 250 pairs would give 349 / 100 = 3 parts.
  return (pairCount + perPart - 1) / perPart;
}

SplitPlan planSplit(std::string_view name, std::string_view comment, std::size_t pairCount) {
  const auto perPart = static_cast<std::size_t>(MAX_WORDS);
  // A list without pairs also ends here, as one empty part.
  if (pairCount <= perPart) return {{{std::string(name), std::string(comment), 0, pairCount}}, {}};
  const std::size_t count = partsFor(pairCount);
  // The last number has the most digits, so when this name fits, the other parts' names do too.
  const std::string last = std::string(name) + std::to_string(count);
  if (last.size() > MAX_LIST_NAME_LENGTH) {
    return {{},
            "leaves no room for the part numbers of --split: " + last + " is longer than " +
                std::to_string(MAX_LIST_NAME_LENGTH) + " characters"};
  }
  // The last part's number is the longest.
  if (comment.size() + 1 + partNumber(count, count).size() > MAX_TEXT_BYTES)
    return {{}, "cannot be split: the comment leaves no room for the part numbers"};
  SplitPlan plan;
  for (std::size_t part = 1; part <= count; ++part) {
    const std::string number = partNumber(part, count);
    // With 100 pairs to a part, part 3 of 250 pairs starts at 200 and ends at 250, not 300.
    const std::size_t first = (part - 1) * perPart;
    plan.parts.push_back({std::string(name) + std::to_string(part),
                          comment.empty() ? number : std::string(comment) + " " + number, first,
                          std::min(first + perPart, pairCount)});
  }
  return plan;
}

}  // namespace lexibox
