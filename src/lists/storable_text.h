// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

#include "text/control_bytes.h"

namespace lexibox {

// The longest comment, word or definition a list file may hold.
inline constexpr std::size_t MAX_TEXT_BYTES = 32767;

// Bytes to which reading a list file gives a meaning of its own: byte 0 is
// passed over, byte 26 (Ctrl+Z) ends the data, a double quote ends a word or
// definition and a CR ends the comment line. A text that held one would not
// read back as it was written, so the editors refuse them as they are typed.
namespace unstorable {
inline constexpr char NUL = 0;
inline constexpr char END_OF_DATA = static_cast<char>(control::END_OF_FILE);
inline constexpr char LINE_END = static_cast<char>(control::CARRIAGE_RETURN);

// What a word or a definition cannot hold.
inline constexpr char FIELD_BYTES[] = {NUL, END_OF_DATA, QUOTE};
inline constexpr std::string_view IN_FIELD{FIELD_BYTES, sizeof FIELD_BYTES};
// What the comment line cannot hold.
inline constexpr char LINE_BYTES[] = {NUL, END_OF_DATA, LINE_END};
inline constexpr std::string_view IN_LINE{LINE_BYTES, sizeof LINE_BYTES};
}  // namespace unstorable

}  // namespace lexibox
