// SPDX-License-Identifier: MIT
#include "console/accent_keys.h"

#include <algorithm>

#include "keys/function_keys.h"

namespace lexibox {
namespace {

// Maps extended-key scan codes to letter bytes through one constant table, which letterFor
// searches and rows hands out by reference, so a row changed here reaches both.
constexpr std::array<AccentKeyTable::Row, 11> ROWS{{
    {functionKey(1).plain, 0x82},   // é
    {functionKey(2).plain, 0x8A},   // è
    {functionKey(3).plain, 0x88},   // ê
    {functionKey(4).plain, 0x85},   // à
    {functionKey(5).plain, 0x83},   // â
    {functionKey(6).plain, 0x87},   // ç
    {functionKey(7).plain, 0x80},   // Ç
    {functionKey(8).plain, 0x93},   // ô
    {functionKey(9).plain, 0x8C},   // î
    {functionKey(10).plain, 0x8B},  // ï
    {functionKey(11).plain, 0x96},  // û
}};

}  // namespace

const std::array<AccentKeyTable::Row, 11>& AccentKeyTable::rows() {
  return ROWS;
}

std::optional<std::uint8_t> AccentKeyTable::letterFor(std::uint8_t scanCode) {
  // A linear search over eleven rows; the first match wins, so a scan code entered twice would
  // only ever give its earlier letter.
  const auto row = std::find_if(ROWS.begin(), ROWS.end(),
                                [scanCode](const Row& r) { return r.scanCode == scanCode; });
  if (row == ROWS.end()) return std::nullopt;
  return row->letter;
}

}  // namespace lexibox
