// SPDX-License-Identifier: MIT
#include "keys/terminfo_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "keys/key.h"

namespace lexibox {
namespace {

// A terminal description made of the capabilities given, and nothing else.
CapabilityLookup description(std::map<std::string, std::string> capabilities) {
  // The lookup owns the map, so the pointers it hands out stay valid as long as the lookup itself
  // lives. An unknown name gives null.
  return [capabilities = std::move(capabilities)](const char* name) -> const char* {
    const auto found = capabilities.find(name);
    return found == capabilities.end() ? nullptr : found->second.c_str();
  };
}

TEST(TerminfoKeySequences, EachDeclaredKeyGetsItsScanCode) {
  const auto sequences = terminfoKeySequences(description({
      {"kcuu1", "\x1bOA"},
      {"khome", "\x1b[1~"},
      {"kLFT5", "\x1b[1;5D"},
      {"kDC3", "\x1b[3;3~"},
      {"kcbt", "\x1b[Z"},
      {"cup", "\x1b[%i%p1%d;%p2%dH"},  // not a key
  }));
  // Comparing vectors also checks the order, which is neither that of the list above nor the map's
  // sorted one. Adding a key here means placing it where the function yields it.
  const std::vector<TerminalKeySequence> expected{
      {"\x1b[1~", Key::scan(scans::HOME)},         {"\x1bOA", Key::scan(scans::UP)},
      {"\x1b[Z", Key::scan(scans::SHIFT_TAB)},     {"\x1b[1;5D", Key::scan(scans::CTRL_LEFT)},
      {"\x1b[3;3~", Key::scan(scans::ALT_DELETE)},
  };
  EXPECT_EQ(sequences, expected);
}

TEST(TerminfoKeySequences, FunctionKeysFollowTheModifierGroupsOfTwelve) {
  struct Row {
    const char* name;
    std::uint8_t scan;
  };
  // The number less one, divided by 12, gives the group, and the remainder gives the key. For
  // kf48, 47 / 12 is group 3 with remainder 11: Ctrl+Shift with F12, reported as CTRL_F12.
  for (const Row& row :
       {Row{"kf1", scans::F1}, Row{"kf10", scans::F10}, Row{"kf11", scans::F11},
        Row{"kf12", scans::F12}, Row{"kf13", scans::SHIFT_F1}, Row{"kf24", scans::SHIFT_F12},
        Row{"kf25", scans::CTRL_F1}, Row{"kf37", scans::CTRL_F1},  // Ctrl+Shift is taken as Ctrl
        Row{"kf48", scans::CTRL_F12}, Row{"kf49", scans::ALT_F1}, Row{"kf60", scans::ALT_F12}}) {
    const auto sequences = terminfoKeySequences(description({{row.name, "\x1b[99~"}}));
    // Stops here on an empty result, since the next line reads the first element.
    ASSERT_EQ(sequences.size(), 1u) << row.name;
    EXPECT_EQ(sequences[0].key, Key::scan(row.scan)) << row.name;
  }
  // 60 ends the fifth and last group, so kf61 yields no key.
  EXPECT_TRUE(terminfoKeySequences(description({{"kf61", "\x1b[99~"}})).empty());
}

TEST(TerminfoKeySequences, MissingOrEmptyCapabilitiesGiveNothing) {
  EXPECT_TRUE(terminfoKeySequences(description({})).empty());
  EXPECT_TRUE(terminfoKeySequences(description({{"kcuu1", ""}})).empty());
}

}  // namespace
}  // namespace lexibox
