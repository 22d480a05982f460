// SPDX-License-Identifier: MIT
#include "support/pty/virtual_terminal.h"

#include <utility>

#include "text/cp437.h"

namespace lexibox::e2e {
namespace {

// libvterm marks the cell that the right half of a wide character covers so.
constexpr std::uint32_t WIDE_CONTINUATION = 0xFFFFFFFF;

// Whatever is neither an underline nor a left bar counts as a block, so a new value from libvterm
// still gives a valid shape.
CursorShape shapeFromVterm(int shape) {
  switch (shape) {
    case VTERM_PROP_CURSORSHAPE_UNDERLINE:
      return CursorShape::Underline;
    case VTERM_PROP_CURSORSHAPE_BAR_LEFT:
      return CursorShape::Bar;
    default:
      return CursorShape::Block;
  }
}

}  // namespace

// The first byte carries the high bits and the length, each later byte six more bits. U+2502 takes
// the three-byte branch and becomes 0xE2 0x94 0x82.
void appendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Program output goes from write() through filter_ into libvterm, which reports back through the
// static callbacks. The initializers follow the order of the members, as screen_ needs vt_. Both
// libvterm and the filter's lambdas hold `this`, so the object must stay at one address.
VirtualTerminal::VirtualTerminal(int rows, int columns, ReplySink replies)
    : rows_(rows),
      columns_(columns),
      replies_(std::move(replies)),
      vt_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(vt_)),
      filter_(
          [this](std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); },
          [this] {
            // Outside the alternate screen the call changes nothing, so the snapshot from an
            // earlier leave is kept.
            if (altScreen_) altScreenAtLeave_ = snapshot();
          }) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VirtualTerminal::onOutput, this);
  callbacks_.settermprop = &VirtualTerminal::onTermProp;
  callbacks_.bell = &VirtualTerminal::onBell;
  // libvterm keeps the pointer and does not copy the struct, so callbacks_ has to be a member that
  // lives as long as vt_.
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // Comes after the callbacks are installed, because the reset reports the initial properties
  // through them; the screen has to be reset before its first use.
  vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() {
  // This frees screen_ too, which belongs to vt_.
  vterm_free(vt_);
}

void VirtualTerminal::write(std::string_view bytes) {
  filter_.feed(bytes);
}

void VirtualTerminal::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // rowText and snapshot loop up to rows_ and columns_, so these must change together with
  // libvterm's own size.
  vterm_set_size(vt_, rows, columns);
}

std::string VirtualTerminal::rowText(int row) const {
  std::string text;
  std::size_t kept = 0;  // length of `text` up to its last non-blank cell
  for (int column = 1; column <= columns_; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    // The wide character was already added from its left cell. A position in the text is therefore
    // not a column number.
    if (cell.chars[0] == WIDE_CONTINUATION) continue;
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    // A cell holds a base character and its combining marks, ended by a zero unless the array is
    // full.
    for (int index = 0; index < VTERM_MAX_CHARS_PER_CELL && cell.chars[index] != 0; ++index) {
      appendUtf8(text, cell.chars[index]);
    }
    // Blank cells lengthen the text but not `kept`, so gaps between words survive and the final
    // resize cuts just the trailing ones.
    if (cell.chars[0] != ' ') kept = text.size();
  }
  text.resize(kept);
  return text;
}

// For the right half of a wide character this gives WIDE_CONTINUATION, not a blank.
char32_t VirtualTerminal::cell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

CursorPosition VirtualTerminal::cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return {position.row + 1, position.col + 1};
}

ScreenSnapshot VirtualTerminal::snapshot() const {
  ScreenSnapshot shot;
  for (int row = 1; row <= rows_; ++row) shot.rows.push_back(rowText(row));
  shot.cursor = cursor();
  shot.cursorVisible = cursorVisible_;
  shot.cursorShape = cursorShape_;
  return shot;
}

int VirtualTerminal::onTermProp(VTermProp prop, VTermValue* value, void* self) {
  static_cast<VirtualTerminal*>(self)->setTermProp(prop, *value);
  // Nonzero accepts the change; libvterm does not store a property that its callback refuses.
  return 1;
}

// Not a switch: libvterm's list of properties grows from one version to the
// next, and only these three matter here.
void VirtualTerminal::setTermProp(VTermProp prop, const VTermValue& value) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    cursorVisible_ = value.boolean != 0;
  } else if (prop == VTERM_PROP_CURSORSHAPE) {
    cursorShape_ = shapeFromVterm(value.number);
  } else if (prop == VTERM_PROP_ALTSCREEN) {
    altScreen_ = value.boolean != 0;
  }
}

int VirtualTerminal::onBell(void* self) {
  ++static_cast<VirtualTerminal*>(self)->bells_;
  return 1;
}

void VirtualTerminal::onOutput(const char* bytes, std::size_t length, void* self) {
  static_cast<VirtualTerminal*>(self)->replies_(std::string_view(bytes, length));
}

std::string cp437AsShown(std::string_view bytes) {
  std::string shown;
  // The cast makes bytes from 0x80 up count as 128 to 255 even where char is signed.
  for (char byte : bytes) appendUtf8(shown, cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  return shown;
}

}  // namespace lexibox::e2e
