// SPDX-License-Identifier: MIT
#pragma once

#include <vterm.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "support/pty/output_filter.h"
#include "support/pty/screen_snapshot.h"

namespace lexibox::e2e {

// An xterm-like terminal in memory (libvterm, UTF-8, alternate screen on):
// takes what a program writes and answers its queries through `replies`.
// Tracks what only arrives as terminal properties: cursor visibility and shape.
class VirtualTerminal {
 public:
  using ReplySink = std::function<void(std::string_view)>;

  VirtualTerminal(int rows, int columns, ReplySink replies);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  // Takes bytes the program wrote.
  void write(std::string_view bytes);
  void resize(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // UTF-8 of the cells of 1-based `row`, trailing blanks removed.
  std::string rowText(int row) const;
  // The first code point of the cell at 1-based (row, column); a blank cell gives ' '.
  char32_t cell(int row, int column) const;
  CursorPosition cursor() const;
  bool cursorVisible() const { return cursorVisible_; }
  CursorShape cursorShape() const { return cursorShape_; }
  bool altScreenActive() const { return altScreen_; }
  int bellCount() const { return bells_; }
  ScreenSnapshot snapshot() const;
  // The alternate screen as it was just before the program last left it.
  const std::optional<ScreenSnapshot>& altScreenAtLeave() const { return altScreenAtLeave_; }

 private:
  static int onTermProp(VTermProp prop, VTermValue* value, void* self);
  static int onBell(void* self);
  static void onOutput(const char* bytes, std::size_t length, void* self);
  void setTermProp(VTermProp prop, const VTermValue& value);

  int rows_;
  int columns_;
  ReplySink replies_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  OutputFilter filter_;
  bool cursorVisible_ = true;
  CursorShape cursorShape_ = CursorShape::Block;
  bool altScreen_ = false;
  int bells_ = 0;
  std::optional<ScreenSnapshot> altScreenAtLeave_;
};

// Appends the UTF-8 encoding of `codePoint` to `out`.
void appendUtf8(std::string& out, char32_t codePoint);

// Code-page-437 bytes as the terminal shows them, in UTF-8.
std::string cp437AsShown(std::string_view bytes);

}  // namespace lexibox::e2e
