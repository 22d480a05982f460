// SPDX-License-Identifier: MIT
#include "convert/single_byte_table.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "text/utf8.h"

namespace lexibox {
namespace {

constexpr std::size_t BYTE_VALUES = 256;
constexpr std::size_t FIRST_NON_ASCII = 0x80;

// What iconv made of some bytes from its initial state.
struct Converted {
  int error = 0;         // errno of a conversion that stopped, else 0
  std::size_t read = 0;  // input bytes used
  std::string given;     // UTF-8 made by the conversion itself
  std::size_t held = 0;  // UTF-8 it gave only when asked to finish
};

Converted convertFromStart(iconv_t toUtf8, std::string_view bytes) {
  ::iconv(toUtf8, nullptr, nullptr, nullptr, nullptr);
  std::string buffer(4 * bytes.size() + 64, '\0');
  std::string input(bytes);
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = buffer.data();
  std::size_t outLeft = buffer.size();
  Converted converted;
  if (::iconv(toUtf8, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    converted.error = errno;
  }
  converted.read = input.size() - inLeft;
  converted.given.assign(buffer.data(), out);
  if (converted.error == 0) {
    char* before = out;
    ::iconv(toUtf8, nullptr, nullptr, &out, &outLeft);
    converted.held = static_cast<std::size_t>(out - before);
  }
  ::iconv(toUtf8, nullptr, nullptr, nullptr, nullptr);
  return converted;
}

// Copies the eight bytes at `in` to `out` and counts those before the first
// that is not ASCII: as many are converted, where ASCII stands for itself.
std::size_t copyAscii(const char* in, char* out) {
  std::uint64_t word = 0;
  std::memcpy(&word, in, sizeof word);
  std::memcpy(out, &word, sizeof word);
  const std::uint64_t high = word & 0x8080808080808080u;
  if (high == 0) return sizeof word;
  const int bits =
      std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high);
  return static_cast<std::size_t>(bits) / 8;
}

bool isOneCharacter(const std::string& utf8) {
  const std::optional<DecodedCharacter> character = decodeUtf8(utf8, 0);
  return character && character->length == utf8.size();
}

// Whether `byte` is refused with whatever byte follows it, as it is alone:
// no lead byte of a longer character.
bool refusedWhateverFollows(iconv_t toUtf8, unsigned char byte) {
  for (std::size_t next = 0; next < BYTE_VALUES; ++next) {
    const char pair[] = {static_cast<char>(byte), static_cast<char>(next)};
    const Converted converted = convertFromStart(toUtf8, std::string_view(pair, sizeof pair));
    if (converted.error != EILSEQ || converted.read != 0) return false;
  }
  return true;
}

}  // namespace

std::optional<SingleByteTable> SingleByteTable::of(iconv_t toUtf8) {
  SingleByteTable table;
  table.asciiAsItIs_ = true;
  std::string characters;  // every byte that is a character, in order
  std::string expected;    // their UTF-8, one after the other
  for (std::size_t value = 0; value < BYTE_VALUES; ++value) {
    const char byte = static_cast<char>(value);
    const Converted alone = convertFromStart(toUtf8, std::string_view(&byte, 1));
    if (value < FIRST_NON_ASCII && alone.given != std::string_view(&byte, 1)) {
      table.asciiAsItIs_ = false;
    }
    if (alone.error == EILSEQ && alone.read == 0) {
      if (!refusedWhateverFollows(toUtf8, static_cast<unsigned char>(value))) return std::nullopt;
      continue;
    }
    if (alone.error != 0 || alone.read != 1 || alone.held != 0 || !isOneCharacter(alone.given)) {
      return std::nullopt;
    }
    std::memcpy(&table.utf8_[value], alone.given.data(), alone.given.size());
    table.lengths_[value] = static_cast<unsigned char>(alone.given.size());
    characters += byte;
    expected += alone.given;
  }
  // A byte that shifts the state, or is composed with its neighbour, reads
  // otherwise in a run than alone: the run must read as its bytes do.
  const Converted run = convertFromStart(toUtf8, characters);
  if (run.error != 0 || run.read != characters.size() || run.held != 0 || run.given != expected) {
    return std::nullopt;
  }
  return table;
}

TableConversion SingleByteTable::convert(std::string_view in, char* out,
                                         std::size_t capacity) const {
  // Counted in locals: the bytes written through `out` may alias anything
  // in memory, and would have the counts stored and loaded again each time.
  std::size_t read = 0;
  std::size_t written = 0;
  while (read < in.size()) {
    // So many bytes fit however wide their characters are, with no check of
    // the room; each is copied as wide as the widest, a copy of fixed size.
    const std::size_t end = read + std::min(in.size() - read, (capacity - written) / WIDEST);
    if (end == read) break;
    while (read < end) {
      // Most text is runs of ASCII, taken eight bytes at a time.
      if (asciiAsItIs_ && end - read >= sizeof(std::uint64_t)) {
        const std::size_t ascii = copyAscii(in.data() + read, out + written);
        read += ascii;
        written += ascii;
        if (ascii == sizeof(std::uint64_t)) continue;
      }
      const auto byte = static_cast<unsigned char>(in[read]);
      const std::size_t length = lengths_[byte];
      if (length == 0) return {read, written, true};
      std::memcpy(out + written, &utf8_[byte], WIDEST);
      written += length;
      ++read;
    }
  }
  // The last few bytes of room, a character at a time.
  for (; read < in.size(); ++read) {
    const auto byte = static_cast<unsigned char>(in[read]);
    const std::size_t length = lengths_[byte];
    if (length == 0) return {read, written, true};
    if (length > capacity - written) break;
    std::memcpy(out + written, &utf8_[byte], length);
    written += length;
  }
  return {read, written, false};
}

}  // namespace lexibox
