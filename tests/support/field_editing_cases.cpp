// SPDX-License-Identifier: MIT
#include "support/field_editing_cases.h"

namespace lexibox {
namespace {

constexpr bool TERMINAL = true;  // the case also runs against the real program
constexpr bool UNIT = false;

}  // namespace

const std::vector<FieldEditingCase>& fieldEditingCases() {
  static const std::vector<FieldEditingCase> cases = {
      {"BackspaceRemovesTheLastCharacter", "ab<BS>c", "ac", "ac", "", 5, 0, TERMINAL},
      {"CtrlHIsBackspace", "xy<C-h>z", "xz", "xz", "", 5, 0, UNIT},
      // The accent keys type their letters; F12 is not one of them.
      {"F1", "<F1>", "\x82", "\x82", "", 2, 0, TERMINAL},
      {"F2", "<F2>", "\x8A", "\x8A", "", 2, 0, UNIT},
      {"F3", "<F3>", "\x88", "\x88", "", 2, 0, UNIT},
      {"F4", "<F4>", "\x85", "\x85", "", 2, 0, UNIT},
      {"F5", "<F5>", "\x83", "\x83", "", 2, 0, UNIT},
      {"F6", "<F6>", "\x87", "\x87", "", 2, 0, UNIT},
      {"F7", "<F7>", "\x80", "\x80", "", 2, 0, TERMINAL},
      {"F8", "<F8>", "\x93", "\x93", "", 2, 0, UNIT},
      {"F9", "<F9>", "\x8C", "\x8C", "", 2, 0, UNIT},
      {"F10", "<F10>", "\x8B", "\x8B", "", 2, 0, UNIT},
      {"F11", "<F11>", "\x96", "\x96", "", 2, 0, TERMINAL},
      {"AccentKeysAmongLetters", "caf<F1> cr<F3>pe", "caf\x82 cr\x88pe", "caf\x82 cr\x88pe", "", 11,
       0, TERMINAL},
      // Typed characters, also those whose codes equal accent scan codes.
      {"EAcuteTypedDirectly", "\xc3\xa9", "\x82", "\x82", "", 2, 0, TERMINAL},
      {"Semicolon", ";", ";", ";", "", 2, 0, UNIT},
      {"CapitalA", "A", "A", "A", "", 2, 0, UNIT},
      {"CapitalD", "D", "D", "D", "", 2, 0, UNIT},
      {"AGraveCharacter", "\xc3\xa0", "\x85", "\x85", "", 2, 0, UNIT},
      // Keys outside the accent table neither click nor change the field.
      {"F12", "a<F12>b", "ab", "ab", "", 3, 0, UNIT},
      {"Up", "a<Up>b", "ab", "ab", "", 3, 0, TERMINAL},
      {"Down", "a<Down>b", "ab", "ab", "", 3, 0, UNIT},
      {"Left", "a<Left>b", "ab", "ab", "", 3, 0, UNIT},
      {"Right", "a<Right>b", "ab", "ab", "", 3, 0, UNIT},
      {"Delete", "a<Del>b", "ab", "ab", "", 3, 0, UNIT},
      {"Home", "a<Home>b", "ab", "ab", "", 3, 0, TERMINAL},
      {"End", "a<End>b", "ab", "ab", "", 3, 0, UNIT},
      {"Insert", "a<Ins>b", "ab", "ab", "", 3, 0, UNIT},
      {"PageDown", "a<PgDn>b", "ab", "ab", "", 3, 0, UNIT},
      {"ShiftF1", "a<S-F1>b", "ab", "ab", "", 3, 0, UNIT},
      {"CtrlF1", "a<C-F1>b", "ab", "ab", "", 3, 0, TERMINAL},
      {"AltF1", "a<A-F1>b", "ab", "ab", "", 3, 0, UNIT},
      {"ShiftF11", "a<S-F11>b", "ab", "ab", "", 3, 0, UNIT},
      // A key the keyboard decoder cannot name, such as Alt+Enter.
      {"Unmappable", "a<Unknown>b", "ab", "ab", "", 3, 0, UNIT},
      // Control characters are stored and written through the screen.
      {"Tab", "abc<Tab>d", "abc\td", "abc       d", "", 6, 0, TERMINAL},
      {"CtrlZ", "abc<C-z>d",
       "abc\x1a"
       "d",
       "abc\x1a"
       "d",
       "", 6, 0, UNIT},
      {"DoubleQuote", "abc\"d", "abc\"d", "abc\"d", "", 6, 0, UNIT},
      {"Esc", "abc<Esc>d",
       "abc\x1b"
       "d",
       "abc\x1b"
       "d",
       "", 6, 0, TERMINAL},
      {"CtrlA", "abc<C-a>d",
       "abc\x01"
       "d",
       "abc\x01"
       "d",
       "", 6, 0, UNIT},
      {"CtrlG", "abc<C-g>d",
       "abc\x07"
       "d",
       "abcd", "", 6, 1, UNIT},
      {"LineFeed", "abc<C-j>d",
       "abc\n"
       "d",
       "abc", "d", 6, 0, UNIT},
  };
  return cases;
}

}  // namespace lexibox
