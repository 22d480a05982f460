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

void CharacterConverter::append(std::string& out, const SplitField& field, std::size_t begin,
                                std::size_t end, std::string_view source, TextRole role) {
  const std::string_view text(field.text);
  std::size_t i = begin;
  while (i < end) {
    std::size_t run = i;
    while (run < end && passesAsIs(static_cast<unsigned char>(text[run]), role)) ++run;
    if (run == end) {
      out.append(text.substr(i, run - i));
      return;
    }
    DecodedCharacter character = *decodeUtf8(text, run);
    // An accent after a plain letter belongs to that letter.
    if (run > i && isNonStarter(character.codePoint)) {
      --run;
      character = *decodeUtf8(text, run);
    }
    out.append(text.substr(i, run - i));
    // A character and the combining marks after it are normalised together.
    std::size_t next = run + character.length;
    while (next < end) {
      const auto mark = decodeUtf8(text, next);
      if (!isNonStarter(mark->codePoint)) break;
      next += mark->length;
    }
    const bool alone = next == run + character.length;
    if (alone && glyphToCp437(character.codePoint)) {
      appendCharacter(out, character.codePoint, field, run, source, role);
    } else {
      // Normalising a lone character only helps one that code page 437 lacks
      // (the Angstrom sign is Å, the ohm sign Ω).
      const std::string composed = toNfc(text.substr(run, next - run));
      for (std::size_t c = 0; c < composed.size();) {
        const DecodedCharacter part = *decodeUtf8(composed, c);
        appendCharacter(out, part.codePoint, field, run, source, role);
        c += part.length;
      }
    }
    i = next;
  }
}

void CharacterConverter::appendCharacter(std::string& out, char32_t codePoint,
                                         const SplitField& field, std::size_t offset,
                                         std::string_view source, TextRole role) {
  const std::optional<std::uint8_t> byte = glyphToCp437(codePoint);
  const auto why = refusal(codePoint, byte, role);
  if (!why) {
    out += static_cast<char>(*byte);
    return;
  }
  const LineColumn where = field.placeOf(offset);
  const TextPlace place{source, where.line, where.column};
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
