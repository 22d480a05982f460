// SPDX-License-Identifier: MIT
#include "keys/builtin_key_sequences.h"

#include <array>
#include <string>

#include "keys/function_keys.h"

namespace lexibox {
namespace {

// The grey cursor and editing keys keep their plain code with Shift.
constexpr ModifiedScans UP{scans::UP, scans::UP, scans::CTRL_UP, scans::ALT_UP};
constexpr ModifiedScans DOWN{scans::DOWN, scans::DOWN, scans::CTRL_DOWN, scans::ALT_DOWN};
constexpr ModifiedScans LEFT{scans::LEFT, scans::LEFT, scans::CTRL_LEFT, scans::ALT_LEFT};
constexpr ModifiedScans RIGHT{scans::RIGHT, scans::RIGHT, scans::CTRL_RIGHT, scans::ALT_RIGHT};
constexpr ModifiedScans HOME{scans::HOME, scans::HOME, scans::CTRL_HOME, scans::ALT_HOME};
constexpr ModifiedScans END{scans::END, scans::END, scans::CTRL_END, scans::ALT_END};
constexpr ModifiedScans INSERT{scans::INSERT, scans::INSERT, scans::CTRL_INSERT, scans::ALT_INSERT};
constexpr ModifiedScans DELETE{scans::DELETE, scans::DELETE, scans::CTRL_DELETE, scans::ALT_DELETE};
constexpr ModifiedScans PAGE_UP{scans::PAGE_UP, scans::PAGE_UP, scans::CTRL_PAGE_UP,
                                scans::ALT_PAGE_UP};
constexpr ModifiedScans PAGE_DOWN{scans::PAGE_DOWN, scans::PAGE_DOWN, scans::CTRL_PAGE_DOWN,
                                  scans::ALT_PAGE_DOWN};

// A key whose sequence ends in a letter: "ESC [ X" / "ESC O X" plain,
// "ESC [ 1 ; m X" with modifiers.
struct LetterKey {
  char final;
  ModifiedScans scans;
  bool csiPlain;  // also sent as "ESC [ X" without modifiers
};

constexpr std::array<LetterKey, 10> LETTER_KEYS{{
    {'A', UP, true},
    {'B', DOWN, true},
    {'C', RIGHT, true},
    {'D', LEFT, true},
    {'H', HOME, true},
    {'F', END, true},
    {'P', functionKey(1), false},
    {'Q', functionKey(2), false},
    {'R', functionKey(3), false},
    {'S', functionKey(4), false},
}};

// A key whose sequence is "ESC [ n ~", with modifiers "ESC [ n ; m ~".
struct TildeKey {
  int number;
  ModifiedScans scans;
};

constexpr std::array<TildeKey, 20> TILDE_KEYS{{
    {1, HOME},
    {2, INSERT},
    {3, DELETE},
    {4, END},
    {5, PAGE_UP},
    {6, PAGE_DOWN},
    {7, HOME},
    {8, END},
    {11, functionKey(1)},
    {12, functionKey(2)},
    {13, functionKey(3)},
    {14, functionKey(4)},
    {15, functionKey(5)},
    {17, functionKey(6)},
    {18, functionKey(7)},
    {19, functionKey(8)},
    {20, functionKey(9)},
    {21, functionKey(10)},
    {23, functionKey(11)},
    {24, functionKey(12)},
}};

// xterm's modifier parameter is 1 plus Shift 1, Alt 2, Ctrl 4.
constexpr int FIRST_MODIFIER = 2;
constexpr int LAST_MODIFIER = 8;

// The PC keyboard gives Alt precedence over Ctrl, and Ctrl over Shift.
std::uint8_t scanWith(const ModifiedScans& scans, int modifier) {
  const int bits = modifier - 1;
  if (bits & 2) return scans.alt;
  if (bits & 4) return scans.ctrl;
  if (bits & 1) return scans.shift;
  return scans.plain;
}

// The two introducers are made where they are used rather than kept as
// static strings, so that a decoder built by another file's static
// initialiser can never read one before it is constructed.
std::string csi() {
  return "\x1b[";
}
std::string ss3() {
  return "\x1bO";
}

void addLetterKeys(KeySequenceTable& table) {
  for (const LetterKey& key : LETTER_KEYS) {
    table.add(ss3() + key.final, Key::scan(key.scans.plain));
    if (key.csiPlain) table.add(csi() + key.final, Key::scan(key.scans.plain));
    for (int m = FIRST_MODIFIER; m <= LAST_MODIFIER; ++m) {
      table.add(csi() + "1;" + std::to_string(m) + key.final, Key::scan(scanWith(key.scans, m)));
    }
  }
}

void addTildeKeys(KeySequenceTable& table) {
  for (const TildeKey& key : TILDE_KEYS) {
    const std::string number = std::to_string(key.number);
    table.add(csi() + number + "~", Key::scan(key.scans.plain));
    for (int m = FIRST_MODIFIER; m <= LAST_MODIFIER; ++m) {
      table.add(csi() + number + ";" + std::to_string(m) + "~", Key::scan(scanWith(key.scans, m)));
    }
  }
}

// The Linux console sends F1 to F5 as "ESC [ [ A" to "ESC [ [ E".
void addLinuxConsoleKeys(KeySequenceTable& table) {
  for (int i = 0; i < 5; ++i) {
    table.add(csi() + "[" + static_cast<char>('A' + i), Key::scan(functionKey(i + 1).plain));
  }
}

}  // namespace

KeySequenceTable builtinKeySequences() {
  KeySequenceTable table;
  addLetterKeys(table);
  addTildeKeys(table);
  addLinuxConsoleKeys(table);
  table.add(csi() + "Z", Key::scan(scans::SHIFT_TAB));
  return table;
}

}  // namespace lexibox
