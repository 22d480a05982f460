// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lexibox {

// Where a writer puts a file's bytes as it makes them, piece by piece, so
// that no file is built whole in memory before it is written.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Takes the next bytes. Throws when they cannot be kept (for a file: the
  // write failed), and nothing more is then given.
  virtual void write(std::string_view bytes) = 0;
};

// A sink that collects the bytes in a string, for the callers that want
// them all at once (the tests, a text of a small list).
class StringSink final : public ByteSink {
 public:
  void write(std::string_view bytes) override { bytes_ += bytes; }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace lexibox
