// SPDX-License-Identifier: MIT
#include "keys/terminfo_keys.h"

#include <array>
#include <cstdint>

#include "keys/function_keys.h"

namespace lexibox {
namespace {

// The terminal description's names for the keys, with the key each stands for.
struct NamedKey {
  const char* name;
  std::uint8_t scan;
};

// The order here is the order in which these keys are asked for and returned. The array's size
// must match the number of rows: with fewer rows than 31, the rest would be filled with null names
// and passed to the lookup.
constexpr std::array<NamedKey, 31> NAMED_KEYS{{
    {"khome", scans::HOME},
    {"kend", scans::END},
    {"kich1", scans::INSERT},
    {"kdch1", scans::DELETE},
    {"kpp", scans::PAGE_UP},
    {"knp", scans::PAGE_DOWN},
    {"kcuu1", scans::UP},
    {"kcud1", scans::DOWN},
    {"kcub1", scans::LEFT},
    {"kcuf1", scans::RIGHT},
    {"kcbt", scans::SHIFT_TAB},
    {"kLFT5", scans::CTRL_LEFT},
    {"kRIT5", scans::CTRL_RIGHT},
    {"kHOM5", scans::CTRL_HOME},
    {"kEND5", scans::CTRL_END},
    {"kUP5", scans::CTRL_UP},
    {"kDN5", scans::CTRL_DOWN},
    {"kPRV5", scans::CTRL_PAGE_UP},
    {"kNXT5", scans::CTRL_PAGE_DOWN},
    {"kIC5", scans::CTRL_INSERT},
    {"kDC5", scans::CTRL_DELETE},
    {"kLFT3", scans::ALT_LEFT},
    {"kRIT3", scans::ALT_RIGHT},
    {"kHOM3", scans::ALT_HOME},
    {"kEND3", scans::ALT_END},
    {"kUP3", scans::ALT_UP},
    {"kDN3", scans::ALT_DOWN},
    {"kPRV3", scans::ALT_PAGE_UP},
    {"kNXT3", scans::ALT_PAGE_DOWN},
    {"kIC3", scans::ALT_INSERT},
    {"kDC3", scans::ALT_DELETE},
}};

constexpr int FUNCTION_KEY_GROUPS = 5;
// Five groups of twelve cover the names kf1 to kf60.
constexpr int FUNCTION_KEYS_PER_GROUP = 12;

// The scan code of function key `number` (1 to 12) in one modifier group of
// the description: plain, Shift, Ctrl, Ctrl+Shift (taken as Ctrl), Alt.
std::uint8_t functionKeyScan(int group, int number) {
  const ModifiedScans& key = functionKey(number);
  // Alt has no constant because it is what remains: group 4 falls through to the last return.
  constexpr int PLAIN = 0, SHIFT = 1, CTRL = 2, CTRL_SHIFT = 3;
  if (group == PLAIN) return key.plain;
  if (group == SHIFT) return key.shift;
  // Both groups give one scan code, so kf25 and kf37 each stand for Ctrl+F1 and the result may
  // hold two sequences for that key.
  if (group == CTRL || group == CTRL_SHIFT) return key.ctrl;
  return key.alt;
}

// Asks once for `name` and copies the bytes into the new entry's own string, so the entry doesn't
// depend on the pointer that the lookup returned.
void addIfDeclared(std::vector<TerminalKeySequence>& out, const CapabilityLookup& lookup,
                   const char* name, Key key) {
  const char* bytes = lookup(name);
  // The null test must come first, as the second test reads the first byte. An empty string would
  // otherwise become a sequence of no bytes.
  if (bytes != nullptr && *bytes != '\0') out.push_back({bytes, key});
}

}  // namespace

std::vector<TerminalKeySequence> terminfoKeySequences(const CapabilityLookup& lookup) {
  std::vector<TerminalKeySequence> sequences;
  // The named keys come before the function keys. Nothing is merged: two capabilities with the
  // same bytes give two entries, in the order they were asked for.
  for (const NamedKey& key : NAMED_KEYS)
    addIfDeclared(sequences, lookup, key.name, Key::scan(key.scan));
  for (int group = 0; group < FUNCTION_KEY_GROUPS; ++group) {
    for (int number = 1; number <= FUNCTION_KEYS_PER_GROUP; ++number) {
      // Group 2 and number 3 give 2 * 12 + 3 = 27, so "kf27" is looked up and stands for Ctrl+F3.
      const std::string name = "kf" + std::to_string(group * FUNCTION_KEYS_PER_GROUP + number);
      addIfDeclared(sequences, lookup, name.c_str(), Key::scan(functionKeyScan(group, number)));
    }
  }
  return sequences;
}

}  // namespace lexibox
