#include "console/accent_keys.h"

#include <algorithm>

#include "keys/key.h"

namespace lexibox {
namespace {

constexpr std::array<AccentKeyTable::Row, 11> ROWS{{
    {scans::F1, 0x82},      // é
    {scans::F1 + 1, 0x8A},  // è
    {scans::F1 + 2, 0x88},  // ê
    {scans::F1 + 3, 0x85},  // à
    {scans::F1 + 4, 0x83},  // â
    {scans::F1 + 5, 0x87},  // ç
    {scans::F1 + 6, 0x80},  // Ç
    {scans::F1 + 7, 0x93},  // ô
    {scans::F1 + 8, 0x8C},  // î
    {scans::F10, 0x8B},     // ï
    {scans::F11, 0x96},     // û
}};

}  // namespace

const std::array<AccentKeyTable::Row, 11>& AccentKeyTable::rows() {
  return ROWS;
}

std::optional<std::uint8_t> AccentKeyTable::letterFor(std::uint8_t scanCode) {
  const auto row = std::find_if(ROWS.begin(), ROWS.end(),
                                [scanCode](const Row& r) { return r.scanCode == scanCode; });
  if (row == ROWS.end()) return std::nullopt;
  return row->letter;
}

}  // namespace lexibox
