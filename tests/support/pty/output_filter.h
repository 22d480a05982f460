// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lexibox::e2e {

// Sits between the child's output and the test terminal. It splits DEC private
// mode sequences with several parameters into one sequence per parameter,
// because libvterm 0.1.4 applies only the first parameter (ESC[?12;25h would
// leave the cursor hidden), and it reports the moment just before the child
// leaves the alternate screen, so that the screen the child last drew can be
// kept after it has gone. Sequences split over several reads are handled.
class OutputFilter {
 public:
  using Sink = std::function<void(std::string_view)>;
  using Hook = std::function<void()>;

  OutputFilter(Sink sink, Hook beforeLeavingAltScreen);

  // Passes `bytes` on to the sink; an unfinished sequence at the end is held
  // back until the bytes that complete it arrive.
  void feed(std::string_view bytes);

 private:
  enum class State { Text, Escape, Csi, PrivateMode };

  void feedByte(char byte);
  void feedPrivateMode(char byte);
  void emitPrivateModes(char final);
  void abandonSequence(char byte);
  void flush();

  Sink sink_;
  Hook beforeLeavingAltScreen_;
  State state_ = State::Text;
  std::string pending_;  // an unfinished escape sequence
  std::string out_;      // bytes ready for the sink
};

}  // namespace lexibox::e2e
