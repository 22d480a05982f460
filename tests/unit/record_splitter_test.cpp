// SPDX-License-Identifier: MIT
// Where a field's characters stood, found by a reader that asks in any order.
#include "convert/record_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

namespace lexibox {
namespace {

// A quoted field from column 5 of line 1: "aé", a line break, "c" and a
// doubled quote (read as one, two columns), then "€f" on line 2.
SplitField fieldOverTwoLines() {
  SplitField field;
  field.text =
      "a\xC3\xA9\nc\"\xE2\x82\xAC"
      "f";
  field.quoted = true;
  field.anchors = {{0, 1, 5}, {4, 2, 1}, {6, 2, 4}};
  return field;
}

// The place of each byte that begins a character, and of the text's end.
struct Expected {
  std::size_t offset;
  LineColumn place;
};
const std::vector<Expected> PLACES = {{0, {1, 5}}, {1, {1, 6}}, {3, {1, 7}}, {4, {2, 1}},
                                      {5, {2, 2}}, {6, {2, 4}}, {9, {2, 5}}, {10, {2, 6}}};

void expectPlaces(const SplitField& field, const std::vector<Expected>& asked) {
  FieldPlaces places(field);
  for (const Expected& expected : asked) {
    const LineColumn found = places.placeOf(expected.offset);
    EXPECT_EQ(found.line, expected.place.line) << "offset " << expected.offset;
    EXPECT_EQ(found.column, expected.place.column) << "offset " << expected.offset;
  }
}

TEST(FieldPlaces, EveryOrderOfAskingFindsTheSamePlaces) {
  const SplitField field = fieldOverTwoLines();
  expectPlaces(field, PLACES);
  std::vector<Expected> backwards(PLACES.rbegin(), PLACES.rend());
  expectPlaces(field, backwards);
  std::vector<Expected> shuffled = PLACES;
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    expectPlaces(field, shuffled);
  }
  for (const Expected& expected : PLACES) {
    EXPECT_EQ(field.placeOf(expected.offset).column, expected.place.column);
  }
}

TEST(FieldPlaces, AnOffsetBeforeTheFirstAnchorStandsThere) {
  // An HTML field's shown text is placed at the field's start.
  SplitField shown;
  shown.text = "shown";
  shown.anchors = {{shown.text.size(), 3, 9}};
  expectPlaces(shown, {{0, {3, 9}}, {4, {3, 9}}, {5, {3, 9}}, {0, {3, 9}}});
}

}  // namespace
}  // namespace lexibox
