// SPDX-License-Identifier: MIT
#include "console/item_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lexibox {
namespace {

// Runs parseItem over a table of lines and compares each result with the item expected, or with
// nothing where the line is rejected. One test body serves the whole table, so a new rule needs a
// new entry alone.
struct ParseCase {
  std::string line;
  std::optional<std::string> item;  // nothing: the line is rejected
};

class ItemParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ItemParserTest, TakesOneItemFromTheLine) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(parseItem(c.line), c.item) << "line [" << c.line << "]";
}

const std::optional<std::string> REJECTED = std::nullopt;

// Blanks around an unquoted item are dropped, a quoted one keeps those inside its quotes, and a
// missing closing quote is accepted. After a closing quote only blanks may follow. The length 3 in
// the last entry keeps the zero byte, where a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Lines, ItemParserTest,
    ::testing::Values(ParseCase{"  hello  ", "hello"}, ParseCase{"hello", "hello"},
                      ParseCase{"\" hi, there \"", " hi, there "}, ParseCase{"\"abc", "abc"},
                      ParseCase{"\"", ""}, ParseCase{"\"\"", ""}, ParseCase{"a\"b", "a\"b"},
                      ParseCase{"ab\"", "ab\""}, ParseCase{"", ""}, ParseCase{"   ", ""},
                      ParseCase{"a,b", REJECTED}, ParseCase{"a,", REJECTED},
                      ParseCase{",", REJECTED}, ParseCase{"  ,b", REJECTED},
                      ParseCase{"a\",b\"", REJECTED}, ParseCase{"\"ab\" x", REJECTED},
                      ParseCase{"\"ab\"x", REJECTED}, ParseCase{"\"ab\",", REJECTED},
                      ParseCase{"\"ab\"\"", REJECTED}, ParseCase{"\"ab\"   ", "ab"},
                      ParseCase{"   \"  ab\"", "  ab"}, ParseCase{"\"a,b", "a,b"},
                      ParseCase{"two words here ", "two words here"},
                      ParseCase{"\x82t\x82", "\x82t\x82"}, ParseCase{"tab\there", "tab\there"},
                      ParseCase{std::string("a\0b", 3), std::string("a\0b", 3)}));

}  // namespace
}  // namespace lexibox
