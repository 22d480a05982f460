// SPDX-License-Identifier: MIT
#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "convert/single_byte_table.h"
#include "lists/byte_source.h"

namespace lexibox {

// The input cannot be read as text of its encoding: an encoding that iconv
// does not know, or a byte that is no character of it.
class TextDecodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An import's input as UTF-8, pulled piece by piece from the raw bytes: in
// the encoding given by name, else in the one its byte-order mark shows
// (UTF-16 or UTF-32 of either byte order), else in the one the bytes 0 of
// its start show (the same four, written without a mark), else as UTF-8 as
// it stands, which the record splitter checks. Conversions are glibc's iconv.
class Utf8Input final : public ByteSource {
 public:
  // Throws TextDecodingError when iconv knows no encoding `encoding`, and
  // when none is given or marked and the start holds bytes 0 that show none.
  Utf8Input(ByteSource& raw, const std::optional<std::string>& encoding);
  ~Utf8Input() override;
  Utf8Input(const Utf8Input&) = delete;
  Utf8Input& operator=(const Utf8Input&) = delete;

  // The next bytes of UTF-8. Throws TextDecodingError at a byte that is no
  // character of the encoding, naming its offset in the input.
  std::size_t read(char* buffer, std::size_t capacity) override;
  std::size_t sizeHint() const override { return raw_.sizeHint(); }

  // The encoding the input is read in, as iconv names it: "UTF-8" when the
  // bytes pass as they stand.
  const std::string& encoding() const { return encoding_; }
  // Whether the encoding is the one the bytes 0 of a text without a mark show.
  bool shownByZeroBytes() const { return shownByZeroBytes_; }

 private:
  bool fill();
  std::optional<std::string> encodingOfZeroBytes();
  std::size_t convert(char* buffer, std::size_t capacity);
  void refuseByte(char byte) const;

  ByteSource& raw_;
  std::string encoding_ = "UTF-8";
  iconv_t converter_{};  // only when converting_
  bool converting_ = false;
  std::optional<SingleByteTable> table_;  // when the encoding has one byte to a character
  std::string pending_;                   // raw bytes pulled and not yet converted, from next_ on
  std::size_t next_ = 0;
  std::size_t offset_ = 0;  // the input offset of pending_[0]
  bool rawEnded_ = false;
  bool shownByZeroBytes_ = false;
};

}  // namespace lexibox
