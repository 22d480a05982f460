// SPDX-License-Identifier: MIT
#include "support/key_script.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "keys/key_decoder.h"
#include "text/cp437.h"

namespace lexibox {
namespace {

// Turns a key script into key presses, each paired with the bytes a terminal sends for it.
// parseKeyScript eats the script from the front: textKey takes one character outside brackets,
// namedKey resolves one bracketed name by trying the fixed names, then cursor and function keys,
// then chords. Input that none of them accepts throws, so a caller gets the whole script's keys or
// none. keys and terminalBytes run the same parse and keep one half of each pair, which keeps the
// two views of a script in step.
constexpr char ESC = '\x1b';

// A key that xterm sends as CSI (or SS3) and a final byte, or as CSI, a
// number and '~'; `ctrlScan` and `altScan` are its scan codes with Ctrl, Alt.
struct CursorKey {
  std::string_view name;
  char final;               // the final byte, or '~'
  std::string_view number;  // before '~'
  // There is no Shift code here, so namedCursorOrFunctionKey refuses S- with these keys.
  std::uint8_t scan, ctrlScan, altScan;
};

constexpr std::array<CursorKey, 10> CURSOR_KEYS{{
    {"Up", 'A', "", scans::UP, scans::CTRL_UP, scans::ALT_UP},
    {"Down", 'B', "", scans::DOWN, scans::CTRL_DOWN, scans::ALT_DOWN},
    {"Right", 'C', "", scans::RIGHT, scans::CTRL_RIGHT, scans::ALT_RIGHT},
    {"Left", 'D', "", scans::LEFT, scans::CTRL_LEFT, scans::ALT_LEFT},
    {"Home", 'H', "", scans::HOME, scans::CTRL_HOME, scans::ALT_HOME},
    {"End", 'F', "", scans::END, scans::CTRL_END, scans::ALT_END},
    {"Ins", '~', "2", scans::INSERT, scans::CTRL_INSERT, scans::ALT_INSERT},
    {"Del", '~', "3", scans::DELETE, scans::CTRL_DELETE, scans::ALT_DELETE},
    {"PgUp", '~', "5", scans::PAGE_UP, scans::CTRL_PAGE_UP, scans::ALT_PAGE_UP},
    {"PgDn", '~', "6", scans::PAGE_DOWN, scans::CTRL_PAGE_DOWN, scans::ALT_PAGE_DOWN},
}};

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
enum class Modifier : char { None = '1', Shift = '2', Alt = '3', Ctrl = '5' };

// Ctrl with Del gives ESC [ 3 ; 5 ~, plain Up gives ESC [ A, and Alt with Up gives ESC [ 1 ; 3 A.
std::string cursorKeyBytes(const CursorKey& key, Modifier modifier) {
  // The braces list two characters; parentheses would ask for 27 copies of '['.
  const std::string csi{ESC, '['};
  if (key.final == '~') {
    std::string bytes = csi + std::string(key.number);
    if (modifier != Modifier::None) bytes += std::string{';', static_cast<char>(modifier)};
    return bytes + "~";
  }
  if (modifier == Modifier::None) return csi + key.final;
  // The modifier is the second parameter, so a key without a number of its own needs the 1 in
  // front.
  return csi + "1;" + static_cast<char>(modifier) + key.final;
}

// F1 to F4 are SS3 P..S unmodified; F5 to F12 are CSI number '~'.
constexpr std::array<std::string_view, 12> FUNCTION_KEY_NUMBERS{"P",  "Q",  "R",  "S",  "15", "17",
                                                                "18", "19", "20", "21", "23", "24"};

// `number` must be 1 to 12, since it indexes the table unchecked. F1 gives ESC O P, Ctrl with F1
// ESC [ 1 ; 5 P, and Shift with F12 ESC [ 2 4 ; 2 ~.
std::string functionKeyBytes(int number, Modifier modifier) {
  const std::string_view code = FUNCTION_KEY_NUMBERS[static_cast<std::size_t>(number - 1)];
  if (number <= 4) {
    if (modifier == Modifier::None) return std::string{ESC, 'O'} + std::string(code);
    // With a modifier, F1 to F4 change from SS3 to CSI, because the parameters need the CSI form.
    return std::string{ESC, '['} + "1;" + static_cast<char>(modifier) + std::string(code);
  }
  std::string bytes = std::string{ESC, '['} + std::string(code);
  if (modifier != Modifier::None) bytes += std::string{';', static_cast<char>(modifier)};
  return bytes + "~";
}

// The scan code of F`number` (1 to 12) with `modifier`.
std::uint8_t functionKeyScan(int number, Modifier modifier) {
  const int low = number - 1;  // F1..F10 run on from a first code; F11, F12 stand apart
  // 0 for F11 and 1 for F12; negative, and not used, for the keys before them.
  const int eleven = number - 11;
  switch (modifier) {
    case Modifier::Shift:
      return static_cast<std::uint8_t>(number <= 10 ? scans::SHIFT_F1 + low
                                                    : scans::SHIFT_F11 + eleven);
    case Modifier::Ctrl:
      return static_cast<std::uint8_t>(number <= 10 ? scans::CTRL_F1 + low
                                                    : scans::CTRL_F11 + eleven);
    case Modifier::Alt:
      return static_cast<std::uint8_t>(number <= 10 ? scans::ALT_F1 + low
                                                    : scans::ALT_F11 + eleven);
    case Modifier::None:
      break;
  }
  return static_cast<std::uint8_t>(number <= 10 ? scans::F1 + low : scans::F11 + eleven);
}

// `byte` is what the program receives and `bytes` what the terminal sends; they differ for BS and
// for characters beyond ASCII.
ScriptKey character(std::uint8_t byte, std::string bytes) {
  return ScriptKey{Key::character(byte), std::move(bytes)};
}

// Splits a leading "S-", "C-" or "A-" off `name`.
Modifier takeModifier(std::string_view& name) {
  // At least one character must follow the dash, so a bare "S-" stays whole and is later refused
  // as a name.
  if (name.size() < 3 || name[1] != '-') return Modifier::None;
  const char prefix = name[0];
  const Modifier modifier = prefix == 'S'   ? Modifier::Shift
                            : prefix == 'C' ? Modifier::Ctrl
                            : prefix == 'A' ? Modifier::Alt
                                            : Modifier::None;
  // Any other prefix stays in place, which leaves "M-x" intact.
  if (modifier != Modifier::None) name.remove_prefix(2);
  return modifier;
}

// `name` is a copy, so stripping "C-" here does not disturb namedKey, which passes the full "C-a"
// on to namedChordKey when this returns nothing.
std::optional<ScriptKey> namedCursorOrFunctionKey(std::string_view name) {
  const Modifier modifier = takeModifier(name);
  for (const CursorKey& key : CURSOR_KEYS) {
    if (key.name != name || modifier == Modifier::Shift) continue;
    const std::uint8_t scan = modifier == Modifier::Ctrl  ? key.ctrlScan
                              : modifier == Modifier::Alt ? key.altScan
                                                          : key.scan;
    return ScriptKey{Key::scan(scan), cursorKeyBytes(key, modifier)};
  }
  // The script "<>" gives an empty name, on which substr(1) would throw std::out_of_range instead
  // of the parser's own error; the minimum avoids that.
  const std::string_view digits = name.substr(std::min<std::size_t>(1, name.size()));
  // Two digits at most keep std::stoi far from overflow. "F05" passes as F5, while "F012" does
  // not.
  const bool numbered = !digits.empty() && digits.size() <= 2 &&
                        digits.find_first_not_of("0123456789") == std::string_view::npos;
  if (name.starts_with('F') && numbered) {
    const int number = std::stoi(std::string(digits));
    if (number >= 1 && number <= 12) {
      return ScriptKey{Key::scan(functionKeyScan(number, modifier)),
                       functionKeyBytes(number, modifier)};
    }
  }
  return std::nullopt;
}

// The PC keyboard's scan codes for Alt with a letter or digit, written out
// row by row so that the tests do not share the decoder's own formula.
std::optional<std::uint8_t> altScan(std::uint8_t c) {
  struct Row {
    std::string_view keys;
    // The scan code of the row's first key; the others count up from it.
    std::uint8_t first;
  };
  constexpr std::array<Row, 4> ROWS{
      {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890", 120}}};
  // Both cases share a scan code. Only this copy is folded, so the bytes namedChordKey builds keep
  // the case of the script.
  if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
  for (const Row& row : ROWS) {
    // The place in the row is the offset: 'd' is at 2 in the second row, giving 30 + 2 = 32, and
    // '0' is at 9 in the last, giving 129.
    const std::size_t at = row.keys.find(static_cast<char>(c));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first + at);
  }
  return std::nullopt;
}

// <C-x> and <M-x>: Ctrl or Alt with one character.
std::optional<ScriptKey> namedChordKey(std::string_view name) {
  // Three bytes leave exactly one after the dash, so a character of several UTF-8 bytes is refused
  // here.
  if (name.size() != 3 || name[1] != '-') return std::nullopt;
  const auto c = static_cast<std::uint8_t>(name[2]);
  if (name[0] == 'C') {
    // Ctrl+@ is a scan key to the program, not character 0. The count constructor is needed
    // because a string made from a literal would end at the NUL.
    if (c == '@') return ScriptKey{Key::scan(3), std::string(1, '\0')};  // NUL: Ctrl+@
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && (c < '[' || c > '_')) return std::nullopt;
    // Keeping the low five bits maps 'a' (0x61) and 'A' (0x41) both to 1, and ']' (0x5D) to 29.
    const auto control = static_cast<std::uint8_t>(c & 0x1F);
    return character(control, std::string(1, static_cast<char>(control)));
  }
  if (name[0] == 'M') {
    const auto scan = altScan(c);
    if (!scan) return std::nullopt;
    // The terminal sends Alt as an ESC before the character itself.
    return ScriptKey{Key::scan(*scan), std::string{ESC, static_cast<char>(c)}};
  }
  return std::nullopt;
}

// Names match exactly, case included. A name that no step knows throws, so the result is always a
// real match.
ScriptKey namedKey(std::string_view name) {
  if (name == "Enter") return character(chars::ENTER, "\r");
  if (name == "Esc") return character(chars::ESC, std::string(1, ESC));
  // The program receives a backspace, although the terminal sends DEL (0x7f) for this key.
  if (name == "BS") return character(chars::BACKSPACE, "\x7f");
  if (name == "Tab") return character(chars::TAB, "\t");
  if (name == "S-Tab") return ScriptKey{Key::scan(scans::SHIFT_TAB), std::string{ESC, '[', 'Z'}};
  if (name == "Space") return character(chars::SPACE, " ");
  if (name == "lt") return character('<', "<");
  if (name == "Unknown") return ScriptKey{Key::unknown(), ""};
  if (auto key = namedCursorOrFunctionKey(name)) return *key;
  if (auto key = namedChordKey(name)) return *key;
  throw std::invalid_argument("key script: no key is named <" + std::string(name) + ">");
}

// The length of the UTF-8 character that begins with `lead`; 0 if none does.
std::size_t utf8Length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0x80 to 0xBF only continue a character, and 0xC0 and 0xC1 could only begin overlong forms of
  // ASCII, so all of these fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  return 0;  // code page 437 has no character beyond the first plane
}

// The one key the terminal's decoder makes of the bytes of a character that
// is no letter of code page 437: a glyph's byte or a letter's stand-in to
// type, or the foreign character. The keys of the decoder are tested on
// their own; a script only types them.
Key decodedKey(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  decoder.elapsed(KeyDecoder::ESCAPE_DELAY);
  const std::optional<Key> key = decoder.nextKey();
  if (!key || decoder.hasKey()) throw std::invalid_argument("key script: not one character");
  return *key;
}

// Takes one typed character off the front of `text`.
ScriptKey textKey(std::string_view& text) {
  const auto lead = static_cast<std::uint8_t>(text.front());
  const std::size_t length = utf8Length(lead);
  if (length == 0 || length > text.size()) {
    throw std::invalid_argument("key script: text that is not UTF-8");
  }
  std::string bytes(text.substr(0, length));
  text.remove_prefix(length);
  if (length == 1) return character(lead, bytes);
  char32_t codePoint = length == 2 ? lead & 0x1Fu : lead & 0x0Fu;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(bytes[i]);
    if ((next & 0xC0u) != 0x80u) throw std::invalid_argument("key script: text that is not UTF-8");
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  if (const auto byte = typedCharacterToCp437(codePoint); byte && *byte >= 0x80) {
    return character(*byte, bytes);
  }
  return ScriptKey{decodedKey(bytes), bytes};
}

}  // namespace

std::vector<ScriptKey> parseKeyScript(std::string_view script) {
  std::vector<ScriptKey> result;
  while (!script.empty()) {
    // A '>' with no '<' before it is ordinary text.
    if (script.front() != '<') {
      result.push_back(textKey(script));
      continue;
    }
    const std::size_t close = script.find('>', 1);
    if (close == std::string_view::npos) {
      throw std::invalid_argument("key script: '<' without '>' (type <lt> for a '<')");
    }
    // In "<Up>x" `close` is 3: the name is the 2 characters from 1, and dropping 4 leaves "x". The
    // name must be cut out before the script moves on.
    result.push_back(namedKey(script.substr(1, close - 1)));
    script.remove_prefix(close + 1);
  }
  return result;
}

void PrintTo(Key key, std::ostream* os) {
  if (key.isText()) {
    *os << "text";
    for (char byte : key.typedText()) *os << " " << int{static_cast<std::uint8_t>(byte)};
  } else if (key.extended) {
    *os << "scan " << int{key.code};
  } else if (key.code >= 32 && key.code < 127) {
    *os << "'" << static_cast<char>(key.code) << "'";
  } else {
    *os << int{key.code};
  }
}

void PrintTo(const ScriptKey& key, std::ostream* os) {
  PrintTo(key.key, os);
  *os << " from";
  // Going through an unsigned byte keeps values above 127 from printing as negative where char is
  // signed.
  for (char byte : key.bytes) *os << " " << int{static_cast<std::uint8_t>(byte)};
}

std::vector<Key> keys(std::string_view script) {
  std::vector<Key> result;
  for (const ScriptKey& key : parseKeyScript(script)) result.push_back(key.key);
  return result;
}

// Nothing separates the keys: Up followed by 'a' gives the four bytes ESC [ A a.
std::string terminalBytes(std::string_view script) {
  std::string result;
  for (const ScriptKey& key : parseKeyScript(script)) result += key.bytes;
  return result;
}

}  // namespace lexibox
