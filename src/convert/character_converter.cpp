// SPDX-License-Identifier: MIT
#include "convert/character_converter.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "convert/cp437_glyphs.h"
#include "convert/substitutions.h"
#include "convert/unicode_text.h"

namespace lexibox {
namespace {

constexpr unsigned char DOUBLE_QUOTE = '"';
constexpr unsigned char LINE_FEED = 10;
constexpr unsigned char CARRIAGE_RETURN = 13;
// A list file's data ends at this byte, so no text may hold it.
constexpr unsigned char END_OF_DATA = 26;

bool isPrintableAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F;
}

// True for the bytes that pass unchanged and unchecked in `role`.
bool passesAsIs(unsigned char byte, TextRole role) {
  return isPrintableAscii(byte) && (role == TextRole::Comment || byte != DOUBLE_QUOTE);
}

// Why `byte` (nothing: no byte at all) cannot stand for `codePoint` in a
// text of `role`; nothing when it can.
std::optional<std::string_view> refusal(char32_t codePoint, std::optional<std::uint8_t> byte,
                                        TextRole role) {
  if (!byte) {
    if (codePoint == 0) return "cannot be stored: a list file drops its bytes 0";
    return "has no code page 437 form";
  }
  if (*byte == END_OF_DATA) return "cannot be stored: its byte 26 ends a list file's data";
  if (role == TextRole::Field && *byte == DOUBLE_QUOTE) {
    return "cannot be stored: a double quote ends a word or definition in a list file";
  }
  // A comment is one line, as the dialogues type it (see the manual's NOTES):
  // read back, a CR would end it early, and an LF at its end would take the
  // writer's CR into the line.
  if (role == TextRole::Comment && (*byte == LINE_FEED || *byte == CARRIAGE_RETURN)) {
    return "cannot be stored in the comment, which is one line";
  }
  return std::nullopt;
}

bool isStorable(std::string_view bytes, TextRole role) {
  for (const char byte : bytes) {
    const auto value = static_cast<std::uint8_t>(byte);
    if (value == 0 || refusal(value, value, role)) return false;
  }
  return true;
}

}  // namespace

std::string describeCharacter(char32_t codePoint) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
  const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
  if (control) return number;
  std::string text = "'";
  appendUtf8(text, codePoint);
  return text + "' (" + number + ")";
}

void CharacterConverter::append(std::string& out, std::string_view line, std::size_t begin,
                                std::size_t end, TextPlace place, TextRole role) {
  std::size_t i = begin;
  while (i < end) {
    std::size_t run = i;
    while (run < end && passesAsIs(static_cast<unsigned char>(line[run]), role)) ++run;
    out.append(line.substr(i, run - i));
    if (run == end) return;
    // Callers pass well-formed UTF-8; a byte that is not is skipped alone.
    const auto character = decodeUtf8(line, run);
    if (character) appendCharacter(out, character->codePoint, line, run, place, role);
    i = run + (character ? character->length : 1);
  }
}

void CharacterConverter::appendCharacter(std::string& out, char32_t codePoint,
                                         std::string_view line, std::size_t offset, TextPlace place,
                                         TextRole role) {
  const std::optional<std::uint8_t> byte = cp437ByteFor(codePoint);
  const auto why = refusal(codePoint, byte, role);
  if (!why) {
    out += static_cast<char>(*byte);
    return;
  }
  place.column = columns_.columnOf(place.line, line, offset);
  if (substitute_) {
    if (const auto substitute = substituteFor(codePoint);
        substitute && isStorable(*substitute, role)) {
      out += *substitute;
      std::string shown;
      appendCp437AsUtf8(shown, *substitute);
      diagnostics_.substitution(place, describeCharacter(codePoint) + " stored as '" + shown + "'");
      return;
    }
  }
  diagnostics_.error(place, describeCharacter(codePoint) + " " + std::string(*why));
}

}  // namespace lexibox
