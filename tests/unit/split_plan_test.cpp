// SPDX-License-Identifier: MIT
#include "app/split_plan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "lists/storable_text.h"
#include "lists/vocab_list.h"

namespace lexibox {

// A part as a failed check shows it.
void PrintTo(const ListPart& part, std::ostream* out) {
  *out << part.name << " '" << part.comment << "' [" << part.firstPair << ", " << part.endPair
       << ")";
}

namespace {

constexpr auto PER_PART = static_cast<std::size_t>(MAX_WORDS);

struct PartCase {
  const char* what;
  std::size_t pairs;
  std::string comment;
  std::vector<ListPart> parts;
};

TEST(SplitPlanTest, PartsHoldAFullListEachAndTheRestLast) {
  const std::vector<PartCase> cases{
      {"no pair", 0, "c", {{"verbs", "c", 0, 0}}},
      {"a full list stays whole", PER_PART, "c", {{"verbs", "c", 0, PER_PART}}},
      {"one pair more",
       PER_PART + 1,
       "Verbs",
       {{"verbs1", "Verbs (1/2)", 0, PER_PART}, {"verbs2", "Verbs (2/2)", PER_PART, PER_PART + 1}}},
      {"two full parts",
       2 * PER_PART,
       "",
       {{"verbs1", "(1/2)", 0, PER_PART}, {"verbs2", "(2/2)", PER_PART, 2 * PER_PART}}},
      {"three parts",
       2 * PER_PART + 7,
       "v",
       {{"verbs1", "v (1/3)", 0, PER_PART},
        {"verbs2", "v (2/3)", PER_PART, 2 * PER_PART},
        {"verbs3", "v (3/3)", 2 * PER_PART, 2 * PER_PART + 7}}},
  };
  for (const PartCase& c : cases) {
    const SplitPlan plan = planSplit("verbs", c.comment, c.pairs);
    EXPECT_EQ(plan.parts, c.parts) << c.what;
    EXPECT_EQ(plan.refusal, "") << c.what;
  }
}

// The parts' names grow by the number of the last part, which must still fit
// a list's name: a seven-letter name takes nine parts, not ten.
TEST(SplitPlanTest, ANameWithoutRoomForTheLastNumberIsRefused) {
  const SplitPlan nine = planSplit("abcdefg", "", 9 * PER_PART);
  ASSERT_EQ(nine.parts.size(), 9U);
  EXPECT_EQ(nine.parts.back().name, "abcdefg9");

  const SplitPlan ten = planSplit("abcdefg", "", 9 * PER_PART + 1);
  EXPECT_TRUE(ten.parts.empty());
  EXPECT_EQ(ten.refusal,
            "leaves no room for the part numbers of --split: abcdefg10 is longer than 8 "
            "characters");
}

// The comment gets " (N/N)" at most; one that leaves no room for it refuses
// every part, and one that just leaves it gives comments of the longest text.
TEST(SplitPlanTest, ACommentWithoutRoomForThePartNumberIsRefused) {
  const std::size_t room = std::string(" (2/2)").size();
  const SplitPlan fits = planSplit("v", std::string(MAX_TEXT_BYTES - room, 'c'), PER_PART + 1);
  ASSERT_EQ(fits.parts.size(), 2U);
  EXPECT_EQ(fits.parts.back().comment.size(), MAX_TEXT_BYTES);

  const SplitPlan over = planSplit("v", std::string(MAX_TEXT_BYTES - room + 1, 'c'), PER_PART + 1);
  EXPECT_TRUE(over.parts.empty());
  EXPECT_EQ(over.refusal, "cannot be split: the comment leaves no room for the part numbers");
  EXPECT_EQ(planSplit("v", std::string(MAX_TEXT_BYTES, 'c'), PER_PART).parts.size(), 1U);
}

}  // namespace
}  // namespace lexibox
