// SPDX-License-Identifier: MIT
// Drives the screen model with operations decoded from the fuzzer's bytes and
// checks, after every single operation, both the general invariants (the
// cursor on the screen, past the end only in column 80, the reported cursor in
// range) and the exact effect that the operation must have, computed on a
// plain copy of the cells. Any broken rule aborts, which libFuzzer reports as
// a crash with the input that caused it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "text/screen.h"

namespace lexibox {
namespace {

constexpr int ROWS = Screen::ROWS;
constexpr int COLUMNS = Screen::COLUMNS;
constexpr int LAST_SCROLL_ROW = Screen::LAST_SCROLL_ROW;
constexpr char BLANK = ' ';

[[noreturn]] void fail(const char* what, int detail = 0) {
  std::fprintf(stderr, "screen invariant broken: %s (%d)\n", what, detail);
  std::abort();
}

void require(bool holds, const char* what, int detail = 0) {
  if (!holds) fail(what, detail);
}

// The array index of a row or column counted from 1.
std::size_t index(int oneBased) {
  return static_cast<std::size_t>(oneBased - 1);
}

// Everything observable about a screen, in a form the expected effects are
// computed on without going through the model under test.
using Row = std::array<char, COLUMNS>;

struct Picture {
  std::array<Row, ROWS> rows;  // index 0 is row 1
  int row = 1;
  int column = 1;
  bool pastEnd = false;
  bool labelLine = false;
  CursorLook look = CursorLook::Hidden;

  char& at(int r, int c) { return rows[index(r)][index(c)]; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

Picture pictureOf(const Screen& screen) {
  Picture picture;
  for (int r = 1; r <= ROWS; ++r) {
    const std::string bytes = screen.rowBytes(r);
    require(bytes.size() == COLUMNS, "row is not 80 cells wide", r);
    std::copy(bytes.begin(), bytes.end(), picture.rows[index(r)].begin());
  }
  picture.row = screen.row();
  picture.column = screen.column();
  picture.pastEnd = screen.pastEnd();
  picture.labelLine = screen.labelLine();
  picture.look = screen.cursorLook();
  return picture;
}

Row blankRow() {
  Row row;
  row.fill(BLANK);
  return row;
}

const Row BLANK_ROW = blankRow();

// The expected effect of a line end: next row, or rows 1 to 24 scrolled up
// with row 24 blank, from row 24 or 25. Row 25 never moves.
void expectLineEnd(Picture& p) {
  p.pastEnd = false;
  p.column = 1;
  if (p.row < LAST_SCROLL_ROW) {
    ++p.row;
    return;
  }
  for (int r = 1; r < LAST_SCROLL_ROW; ++r) p.rows[index(r)] = p.rows[index(r + 1)];
  p.rows[LAST_SCROLL_ROW - 1] = BLANK_ROW;
  p.row = LAST_SCROLL_ROW;
}

void expectDraw(Picture& p, std::uint8_t byte) {
  if (p.pastEnd) expectLineEnd(p);
  p.at(p.row, p.column) = static_cast<char>(byte);
  if (p.column == COLUMNS) {
    p.pastEnd = true;
  } else {
    ++p.column;
  }
}

bool isTabStop(int column) {
  for (int stop = 9; stop <= 73; stop += 8) {
    if (column == stop) return true;
  }
  return false;
}

void expectTab(Picture& p) {
  do {
    expectDraw(p, BLANK);
  } while (!p.pastEnd && !isTabStop(p.column));
}

// Bytes 28 to 31: the cursor keys of written text, with their edge rules.
void expectCursorControl(Picture& p, std::uint8_t byte) {
  p.pastEnd = false;
  if (byte == 28) {
    if (p.column < COLUMNS) {
      ++p.column;
    } else if (p.row < LAST_SCROLL_ROW) {
      ++p.row;
      p.column = 1;
    }
  } else if (byte == 29) {
    if (p.column > 1) {
      --p.column;
    } else if (p.row != 1 && p.row != ROWS) {
      --p.row;
      p.column = COLUMNS;
    }
  } else if (byte == 30) {
    if (p.row != 1 && p.row != ROWS) --p.row;
  } else if (p.row < LAST_SCROLL_ROW) {
    ++p.row;
  }
}

void expectWrite(Picture& p, std::uint8_t byte) {
  switch (byte) {
    case 7:
      return;
    case 9:
      expectTab(p);
      return;
    case 10:
    case 13:
      expectLineEnd(p);
      return;
    case 11:
      p.row = p.column = 1;
      p.pastEnd = false;
      return;
    case 12:
      for (int r = 1; r <= LAST_SCROLL_ROW; ++r) p.rows[index(r)] = BLANK_ROW;
      p.row = p.column = 1;
      p.pastEnd = false;
      return;
    case 28:
    case 29:
    case 30:
    case 31:
      expectCursorControl(p, byte);
      return;
    default:
      expectDraw(p, byte);
  }
}

// What must hold whatever the operation was.
void checkCursor(const Screen& screen) {
  require(screen.row() >= 1 && screen.row() <= ROWS, "cursor row off the screen", screen.row());
  require(screen.column() >= 1 && screen.column() <= COLUMNS, "cursor column off the screen",
          screen.column());
  require(!screen.pastEnd() || screen.column() == COLUMNS, "past the end away from column 80",
          screen.column());
  const int reportedRow = screen.cursorRow();
  const int reportedColumn = screen.cursorColumn();
  require(reportedRow >= 1 && reportedRow <= ROWS, "reported row out of range", reportedRow);
  require(reportedColumn >= 1 && reportedColumn <= COLUMNS, "reported column out of range",
          reportedColumn);
  if (screen.pastEnd()) {
    require(reportedColumn == 1, "past the end reports a column other than 1", reportedColumn);
    require(reportedRow <= LAST_SCROLL_ROW, "past the end reports row 25", reportedRow);
    const int next = screen.row() < LAST_SCROLL_ROW ? screen.row() + 1 : LAST_SCROLL_ROW;
    require(reportedRow == next, "past the end reports the wrong row", reportedRow);
  } else {
    require(reportedRow == screen.row() && reportedColumn == screen.column(),
            "reported cursor differs from the cursor");
  }
}

// Row 25 may change only by a clear, or by drawing while the cursor stands on
// it (not past the end, where the next character first scrolls rows 1 to 24).
void checkLastRow(const Picture& before, const Picture& after, bool isClear, bool draws) {
  const Row& old = before.rows[ROWS - 1];
  const Row& now = after.rows[ROWS - 1];
  if (old == now || isClear) return;
  require(draws && before.row == ROWS && !before.pastEnd, "row 25 changed by this operation");
  for (int c = 1; c < before.column; ++c) {
    require(old[index(c)] == now[index(c)], "row 25 changed left of the cursor", c);
  }
}

void checkClearedLastRow(const Picture& after, std::optional<std::string>& labelRow) {
  if (!after.labelLine) {
    require(after.rows[ROWS - 1] == BLANK_ROW, "clear left row 25 not blank");
    return;
  }
  const std::string last(after.rows[ROWS - 1].begin(), after.rows[ROWS - 1].end());
  for (const char digit : std::string("123456789")) {
    require(last.find(digit) != std::string::npos, "label line lacks a key number", digit);
  }
  require(last.find("10") != std::string::npos, "label line lacks key number 10");
  if (!labelRow) labelRow = last;
  require(*labelRow == last, "label line drawn differently from one clear to the next");
}

// Reads the fuzzer's bytes one at a time; zeros once they run out.
class ByteSource {
 public:
  ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return position_ >= size_; }
  std::uint8_t next() { return empty() ? 0 : data_[position_++]; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// Edge positions that random moves would seldom hit.
constexpr std::array<int, 5> EDGE_ROWS{1, 2, 23, 24, 25};
constexpr std::array<int, 4> EDGE_COLUMNS{1, 8, 79, 80};
constexpr std::array<std::uint8_t, 10> CONTROL_BYTES{7, 9, 10, 11, 12, 13, 28, 29, 30, 31};

// A move: out of range it must throw and change nothing; in range it places
// the cursor and ends the past-the-end state. Row 25 is off the screen while
// the label line is shown.
void runMove(Screen& screen, Picture& expected, int row, int column) {
  const int lastRow = expected.labelLine ? LAST_SCROLL_ROW : ROWS;
  const bool valid = row >= 1 && row <= lastRow && column >= 1 && column <= COLUMNS;
  bool threw = false;
  try {
    screen.moveTo(row, column);
  } catch (const std::out_of_range&) {
    threw = true;
  }
  require(threw != valid, "move accepted or refused wrongly", row * 100 + column);
  if (valid) {
    expected.row = row;
    expected.column = column;
    expected.pastEnd = false;
  }
}

// What kind of operation ran, for the check of row 25.
struct Step {
  bool isClear = false;
  bool draws = false;
};

// Applies one write to the model and to the expected picture.
Step runWrite(Screen& screen, Picture& expected, std::uint8_t byte) {
  screen.writeCharacter(byte);
  expectWrite(expected, byte);
  return Step{false, true};
}

// Decodes and applies one operation to the model and to the expected picture.
Step runOperation(Screen& screen, Picture& expected, ByteSource& in) {
  const std::uint8_t op = in.next() % 16;
  if (op < 6) return runWrite(screen, expected, in.next());
  if (op < 8) {
    const std::uint8_t byte = in.next();
    screen.drawCharacter(byte);
    expectDraw(expected, byte);
    return Step{false, true};
  }
  switch (op) {
    case 8:
      screen.lineEnd();
      expectLineEnd(expected);
      return {};
    case 9:
      screen.clear();
      for (int r = 1; r <= LAST_SCROLL_ROW; ++r) expected.rows[index(r)] = BLANK_ROW;
      expected.rows[ROWS - 1] = pictureOf(screen).rows[ROWS - 1];  // checked on its own
      expected.row = expected.column = 1;
      expected.pastEnd = false;
      return Step{true, false};
    case 10:
    case 11: {
      const int row = in.next() % (ROWS + 2);
      runMove(screen, expected, row, in.next() % (COLUMNS + 2));
      return {};
    }
    case 12:
      expected.labelLine = (in.next() & 1) != 0;
      screen.setLabelLine(expected.labelLine);
      return {};
    case 13:
      expected.look = static_cast<CursorLook>(in.next() % 3);
      screen.setCursorLook(expected.look);
      return {};
    case 14: {
      const std::uint8_t pick = in.next();
      runMove(screen, expected, EDGE_ROWS[pick % EDGE_ROWS.size()],
              EDGE_COLUMNS[(pick / EDGE_ROWS.size()) % EDGE_COLUMNS.size()]);
      return {};
    }
    default:
      return runWrite(screen, expected, CONTROL_BYTES[in.next() % CONTROL_BYTES.size()]);
  }
}

void checkStep(const Screen& screen, const Picture& before, const Picture& expected, Step step,
               std::optional<std::string>& labelRow) {
  checkCursor(screen);
  const Picture after = pictureOf(screen);
  checkLastRow(before, after, step.isClear, step.draws);
  if (step.isClear) checkClearedLastRow(after, labelRow);
  for (int r = 1; r <= ROWS; ++r) {
    require(after.rows[index(r)] == expected.rows[index(r)], "row differs from the expected row",
            r);
  }
  require(after.row == expected.row, "cursor row differs from the expected row", after.row);
  require(after.column == expected.column, "cursor column differs from the expected column",
          after.column);
  require(after.pastEnd == expected.pastEnd, "past-the-end state differs from the expected");
  require(after == expected, "flags differ from the expected flags");
}

}  // namespace
}  // namespace lexibox

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexibox;
  Screen screen;
  Picture expected = pictureOf(screen);
  checkCursor(screen);
  std::optional<std::string> labelRow;
  ByteSource in(data, size);
  while (!in.empty()) {
    const Picture before = expected;
    const Step step = runOperation(screen, expected, in);
    checkStep(screen, before, expected, step, labelRow);
  }
  return 0;
}
