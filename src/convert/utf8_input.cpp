// SPDX-License-Identifier: MIT
#include "convert/utf8_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "convert/zero_byte_pattern.h"

namespace lexibox {
namespace {

constexpr std::size_t CHUNK_BYTES = 64 * 1024;
constexpr std::size_t LONGEST_MARK = 4;
// How much of a text without a mark tells whether its bytes 0 show UTF-16
// or UTF-32: a few hundred characters.
constexpr std::size_t ZERO_BYTE_SAMPLE = 4096;
// iconv_open's answer for an encoding it does not know.
const iconv_t NO_CONVERTER =
    reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): the documented value

// The encoding a byte-order mark at the start of `start` shows, if any. The
// UTF-32 marks come first, since UTF-32LE's begins like UTF-16LE's. A UTF-8
// mark needs no conversion; the record splitter passes it over.
std::optional<std::string> markedEncoding(std::string_view start) {
  if (start.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return "UTF-32LE";
  if (start.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return "UTF-32BE";
  if (start.starts_with("\xFF\xFE")) return "UTF-16LE";
  if (start.starts_with("\xFE\xFF")) return "UTF-16BE";
  return std::nullopt;
}

std::string hexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

Utf8Input::Utf8Input(ByteSource& raw, const std::optional<std::string>& encoding) : raw_(raw) {
  while (pending_.size() < LONGEST_MARK && fill()) {
  }
  std::optional<std::string> chosen = encoding ? encoding : markedEncoding(pending_);
  if (!chosen) chosen = encodingOfZeroBytes();
  if (!chosen) return;
  converter_ = ::iconv_open("UTF-8", chosen->c_str());
  converting_ = converter_ != NO_CONVERTER;
  if (!converting_) {
    throw TextDecodingError("iconv knows no encoding '" + *chosen +
                            "' (iconv --list names those it knows)");
  }
  encoding_ = std::move(*chosen);
  table_ = SingleByteTable::of(converter_);
}

// Text without a mark that holds bytes 0 at its start: UTF-16 or UTF-32
// when they show one (see zeroBytePattern), else no text that can be read
// without its encoding named, refused at once in one message rather than in
// one per byte 0.
std::optional<std::string> Utf8Input::encodingOfZeroBytes() {
  while (pending_.size() < ZERO_BYTE_SAMPLE && fill()) {
  }
  const ZeroBytes zeros = zeroBytePattern(std::string_view(pending_).substr(0, ZERO_BYTE_SAMPLE));
  if (!zeros.any) return std::nullopt;
  if (!zeros.shown) {
    throw TextDecodingError("byte 0 at offset " + std::to_string(zeros.first) +
                            ": this is no UTF-8 text, nor UTF-16 or UTF-32 in the pattern its "
                            "bytes 0 would show; name its encoding with --encoding");
  }
  shownByZeroBytes_ = true;
  return std::string(*zeros.shown);
}

Utf8Input::~Utf8Input() {
  if (converting_) ::iconv_close(converter_);
}

bool Utf8Input::fill() {
  if (rawEnded_) return false;
  if (next_ > 0) {
    offset_ += next_;
    pending_.erase(0, next_);
    next_ = 0;
  }
  const std::size_t used = pending_.size();
  pending_.resize(used + CHUNK_BYTES);
  const std::size_t got = raw_.read(pending_.data() + used, CHUNK_BYTES);
  pending_.resize(used + got);
  rawEnded_ = got == 0;
  return got > 0;
}

std::size_t Utf8Input::read(char* buffer, std::size_t capacity) {
  if (!converting_) {
    if (next_ == pending_.size() && !fill()) return 0;
    const std::size_t count = std::min(capacity, pending_.size() - next_);
    std::memcpy(buffer, pending_.data() + next_, count);
    next_ += count;
    return count;
  }
  while (true) {
    const std::size_t produced = convert(buffer, capacity);
    if (produced > 0) return produced;
    if (!fill()) {
      if (next_ < pending_.size()) {
        throw TextDecodingError("the input ends inside a character of " + encoding_);
      }
      return 0;
    }
  }
}

// Converts what is pending into `buffer`; a character cut at the end of
// what was pulled waits for the next piece.
std::size_t Utf8Input::convert(char* buffer, std::size_t capacity) {
  if (table_) {
    const TableConversion done =
        table_->convert(std::string_view(pending_).substr(next_), buffer, capacity);
    next_ += done.read;
    if (done.refused && done.written == 0) refuseByte(pending_[next_]);
    return done.written;
  }
  char* in = pending_.data() + next_;
  std::size_t inLeft = pending_.size() - next_;
  char* out = buffer;
  std::size_t outLeft = capacity;
  const std::size_t done = ::iconv(converter_, &in, &inLeft, &out, &outLeft);
  const int error = errno;
  next_ = static_cast<std::size_t>(in - pending_.data());
  const auto produced = static_cast<std::size_t>(out - buffer);
  if (done == static_cast<std::size_t>(-1) && error == EILSEQ && produced == 0) refuseByte(*in);
  return produced;
}

void Utf8Input::refuseByte(char byte) const {
  throw TextDecodingError("byte " + hexByte(static_cast<unsigned char>(byte)) + " at offset " +
                          std::to_string(offset_ + next_) + " is no character of " + encoding_);
}

}  // namespace lexibox
