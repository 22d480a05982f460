// SPDX-License-Identifier: MIT
// Feeds the key decoder bytes and silences decoded from the fuzzer's input
// and checks what must hold whatever the terminal sends: no more keys than
// bytes, a short silence changes nothing, a long one leaves nothing held,
// and the bytes DEL and NUL never come out as characters. Input format: the
// byte 0xFF introduces a command, 0xFF 0xFF feeds 0xFF itself and 0xFF n
// lets n milliseconds of silence pass; the bytes between two silences are
// fed as one read, so that accents can join their letters.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keys/key_decoder.h"

namespace lexibox {
namespace {

constexpr std::uint8_t COMMAND = 0xFF;

[[noreturn]] void fail(const char* what, long detail) {
  std::fprintf(stderr, "key decoder invariant broken: %s (%ld)\n", what, detail);
  std::abort();
}

void require(bool holds, const char* what, long detail = 0) {
  if (!holds) fail(what, detail);
}

// Keys taken out of the decoder so far, checked one by one.
class KeyCounter {
 public:
  void take(KeyDecoder& decoder) {
    while (const auto key = decoder.nextKey()) {
      require(key->extended || (key->code != 0 && key->code != 127),
              "DEL or NUL came out as a character", key->code);
      ++count_;
    }
  }
  long count() const { return count_; }

 private:
  long count_ = 0;
};

// Feeds the bytes of `read` as one read and empties it.
void feedRead(KeyDecoder& decoder, KeyCounter& keys, long& fed, std::string& read) {
  if (read.empty()) return;
  decoder.feed(std::string_view(read));
  fed += static_cast<long>(read.size());
  read.clear();
  keys.take(decoder);
  require(keys.count() <= fed, "more keys than bytes", keys.count() - fed);
}

void silence(KeyDecoder& decoder, KeyCounter& keys, std::chrono::milliseconds length) {
  const bool wasWaiting = decoder.waiting();
  const long before = keys.count();
  decoder.elapsed(length);
  keys.take(decoder);
  if (length < KeyDecoder::ESCAPE_DELAY) {
    require(keys.count() == before, "a short silence emitted keys", length.count());
    require(decoder.waiting() == wasWaiting, "a short silence changed the held bytes");
    return;
  }
  require(!decoder.waiting(), "bytes still held after a long silence", length.count());
  require(!wasWaiting || keys.count() > before, "held bytes vanished without a key");
}

}  // namespace
}  // namespace lexibox

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexibox;
  KeyDecoder decoder;
  KeyCounter keys;
  long fed = 0;
  std::string read;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != COMMAND) {
      read.push_back(static_cast<char>(data[i]));
    } else if (i + 1 < size) {
      const std::uint8_t argument = data[++i];
      if (argument == COMMAND) {
        read.push_back(static_cast<char>(COMMAND));
      } else {
        feedRead(decoder, keys, fed, read);
        silence(decoder, keys, std::chrono::milliseconds(argument));
      }
    }
  }
  feedRead(decoder, keys, fed, read);
  silence(decoder, keys, std::chrono::seconds(1));
  require(fed == 0 || keys.count() > 0, "bytes fed but no key came out", fed);
  require(keys.count() <= fed, "more keys than bytes", keys.count() - fed);
  return 0;
}
