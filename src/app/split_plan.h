// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexibox {

// One list an import saves: the whole list, or with --split one part of it.
struct ListPart {
  std::string name;       // code page 437, without the suffix
  std::string comment;    // the list's comment, with the part's number
  std::size_t firstPair;  // the part's pairs, counted from 0 in the list
  std::size_t endPair;    // one past its last pair

  bool operator==(const ListPart&) const = default;
};

// The lists an import saves, or why it saves none.
struct SplitPlan {
  std::vector<ListPart> parts;  // empty when refused
  std::string refusal;          // what the message says after the list's name
};

// How many lists of at most MAX_WORDS pairs `pairCount` pairs fill.
std::size_t partsFor(std::size_t pairCount);

// The lists to save for a list of `pairCount` pairs: itself under `name`
// when it fits one list, else parts of MAX_WORDS pairs named NAME1, NAME2,
// ..., their comments ending in the part's number, "Verbs (2/4)". No part at
// all when the last part's name or any part's comment would be too long.
SplitPlan planSplit(std::string_view name, std::string_view comment, std::size_t pairCount);

}  // namespace lexibox
