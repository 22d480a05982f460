// SPDX-License-Identifier: MIT
#include "support/pty/output_filter.h"

#include <utility>

namespace lexibox::e2e {
namespace {

// Copies terminal output to the sink through a state machine that takes one byte at a time. state_
// tells how much of ESC [ ? has matched, and the matched bytes wait in pending_ until they go to
// out_, rewritten or unchanged. Each feed ends by flushing out_, while state_ and pending_ carry
// over to the next call.
constexpr char ESC = '\x1b';
constexpr std::size_t LONGEST_MODE_LIST = 64;

bool leavesAltScreen(std::string_view mode, char final) {
  return final == 'l' && (mode == "1049" || mode == "1047" || mode == "47");
}

}  // namespace

OutputFilter::OutputFilter(Sink sink, Hook beforeLeavingAltScreen)
    : sink_(std::move(sink)), beforeLeavingAltScreen_(std::move(beforeLeavingAltScreen)) {}

void OutputFilter::feed(std::string_view bytes) {
  for (char byte : bytes) feedByte(byte);
  flush();
}

void OutputFilter::feedByte(char byte) {
  switch (state_) {
    case State::Text:
      if (byte == ESC) {
        pending_.assign(1, byte);
        state_ = State::Escape;
      } else {
        out_ += byte;
      }
      return;
    case State::Escape:
      if (byte != '[') return abandonSequence(byte);
      pending_ += byte;
      state_ = State::Csi;
      return;
    case State::Csi:
      if (byte != '?') return abandonSequence(byte);
      pending_ += byte;
      state_ = State::PrivateMode;
      return;
    case State::PrivateMode:
      return feedPrivateMode(byte);
  }
}

void OutputFilter::feedPrivateMode(char byte) {
  const bool parameter = (byte >= '0' && byte <= '9') || byte == ';';
  // The size includes ESC [ ? itself, so at most 61 characters of modes are held.
  if (parameter && pending_.size() < LONGEST_MODE_LIST) {
    pending_ += byte;
  } else if (byte == 'h' || byte == 'l') {
    emitPrivateModes(byte);
  } else {
    abandonSequence(byte);
  }
}

void OutputFilter::emitPrivateModes(char final) {
  const std::string_view modes = std::string_view(pending_).substr(3);  // after ESC [ ?
  pending_.clear();
  state_ = State::Text;
  if (modes.empty()) {
    out_ += std::string{ESC, '[', '?', final};
    return;
  }
  std::size_t start = 0;
  // "12;25" with final h starts at 0, then at 3, and stops at 6, past its size of 5: ESC[?12h and
  // ESC[?25h come out.
  while (start <= modes.size()) {
    std::size_t end = modes.find(';', start);
    if (end == std::string_view::npos) end = modes.size();
    const std::string_view mode = modes.substr(start, end - start);
    if (leavesAltScreen(mode, final)) {
      // The sink must have all earlier output before the hook looks at the screen.
      flush();
      beforeLeavingAltScreen_();
    }
    if (!mode.empty()) out_ += std::string{ESC, '[', '?'} + std::string(mode) + final;
    start = end + 1;
  }
}

// Not a sequence this filter rewrites: pass it on untouched.
void OutputFilter::abandonSequence(char byte) {
  out_ += pending_;
  pending_.clear();
  state_ = State::Text;
  // Read again as text, since an ESC here may begin a new sequence.
  feedByte(byte);
}

void OutputFilter::flush() {
  if (out_.empty()) return;
  sink_(out_);
  out_.clear();
}

}  // namespace lexibox::e2e
