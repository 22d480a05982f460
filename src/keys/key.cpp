// SPDX-License-Identifier: MIT
#include "keys/key.h"

#include <array>
#include <string_view>

namespace lexibox {
namespace {

// The letter keys row by row, with the scan code of each row's first key.
struct LetterRow {
  std::string_view letters;
  std::uint8_t firstScan;
};
constexpr std::array<LetterRow, 3> LETTER_ROWS{
    {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}}};

}  // namespace

std::optional<std::uint8_t> altLetterScan(std::uint8_t character) {
  if (character >= '1' && character <= '9') {
    return static_cast<std::uint8_t>(scans::ALT_1 + (character - '1'));
  }
  if (character == '0') return static_cast<std::uint8_t>(scans::ALT_1 + 9);
  if (character >= 'A' && character <= 'Z') character = static_cast<std::uint8_t>(character + 32);
  for (const LetterRow& row : LETTER_ROWS) {
    const auto at = row.letters.find(static_cast<char>(character));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScan + at);
  }
  return std::nullopt;
}

}  // namespace lexibox
