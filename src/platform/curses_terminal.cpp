// SPDX-License-Identifier: MIT
#include "platform/curses_terminal.h"

// The one file that talks to ncurses.
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "keys/terminfo_keys.h"
#include "posix/ending_signals.h"
#include "posix/terminal_modes.h"
#include "posix/write_all.h"
#include "text/cp437.h"

namespace lexibox {
namespace {

using std::chrono::milliseconds;

constexpr int INPUT_FD = STDIN_FILENO;
constexpr int OUTPUT_FD = STDOUT_FILENO;
constexpr const char* FALLBACK_TERM = "xterm";

// DECSCUSR shapes.
constexpr int SHAPE_BLOCK = 2;
constexpr int SHAPE_UNDERLINE = 4;

// Only the character type follows the user's locale: the other categories
// would open files at every start for nothing, and messages, numbers and
// sorting stay the C library's own. Without a UTF-8 character type, ncursesw
// misreads and misdraws every character beyond ASCII; C.UTF-8 is always
// there to fall back on.
void fixLocale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// tputs hands each byte to a plain function, without room for a context: the
// string being filled is reached through this pointer, set only while
// `expanded` runs.
std::string* expanding = nullptr;

int appendExpanded(int byte) {
  expanding->push_back(static_cast<char>(byte));
  return byte;
}

// The bytes that `sequence` (a capability's value) sends, padding handled as
// the terminal needs it, instead of the description's "$<2>" markers raw.
std::string expanded(const char* sequence) {
  std::string bytes;
  if (sequence == nullptr) return bytes;
  expanding = &bytes;
  tputs(sequence, 1, appendExpanded);
  expanding = nullptr;
  return bytes;
}

// A string capability of the loaded terminal description, or nothing.
const char* capability(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is how curses says "not a string capability".
  if (value == nullptr ||
      value == reinterpret_cast<const char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return nullptr;
  }
  return value;
}

void drawCell(int row, int column, std::uint8_t byte) {
  const wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(byte)), L'\0'};
  cchar_t cell;
  setcchar(&cell, glyph, A_NORMAL, 0, nullptr);
  // The bottom-right cell reports ERR (the cursor cannot advance past it) but
  // is drawn all the same.
  mvadd_wch(row, column, &cell);
}

// TERM's value as the notice shows it: a byte that is not printable ASCII
// as \xHH and the backslash doubled, so that no control sequence in the
// value reaches the terminal and every byte can be told; a value longer than
// any type's name is cut short, so that the notice fits its place.
std::string shownTermValue(std::string_view value) {
  constexpr std::size_t MOST_SHOWN = 100;
  std::string shown;
  for (const char c : value.substr(0, MOST_SHOWN)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      shown += "\\\\";
    } else if (byte >= ' ' && byte < 0x7F) {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  if (value.size() > MOST_SHOWN) shown += "...";
  return shown;
}

// What the program says at its end when TERM names no description it has.
std::string unknownTypeNotice(const char* term) {
  if (term == nullptr) return std::string("lexibox: TERM is not set; drew for ") + FALLBACK_TERM;
  return "lexibox: unknown terminal type '" + shownTermValue(term) + "'; drew for " + FALLBACK_TERM;
}

// Whether `frame` is a blank screen with the cursor home: what the terminal
// shows when the program has just cleared it, or not yet drawn.
bool blankWithCursorHome(const ShownFrame& frame) {
  if (!frame.screen || frame.screen->pastEnd()) return false;
  if (frame.screen->row() != 1 || frame.screen->column() != 1) return false;
  for (int row = 1; row <= Screen::ROWS; ++row) {
    if (!frame.screen->rowText(row).empty()) return false;
  }
  return true;
}

}  // namespace

namespace {

// Whether the loaded description can show the screen. The screen is drawn
// cell by cell at given places, so a type whose cursor cannot be moved there
// (a hard-copy terminal, or one such as dumb that only writes on) could show
// nothing but one garbled line.
bool canAddressCursor() {
  return capability("cup") != nullptr && tigetflag("hc") <= 0;
}

}  // namespace

CursesTerminal::CursesTerminal() : restore_(INPUT_FD), input_(INPUT_FD, clock_) {
  input_.alsoWatch(resize_.fd(), [this] { takeResize(); });
  // While the terminal is too small, the notice hides the screen: keys typed
  // then wait, in order, until the screen shows again, so that nothing is
  // acted on unseen and nothing is lost.
  input_.holdKeysUnless([] { return showsTheScreen(TerminalSize{LINES, COLS}); });
  fixLocale();
  {
    // ncurses may switch to the alternate screen as soon as it is set up,
    // before the undo bytes exist: a signal from outside waits until they do.
    const EndingSignalsBlocked held;
    setUpCurses();
  }
  loadTerminalKeys();
}

// The terminal goes back through the same prepared restore as on a signal,
// so that the paths cannot drift apart; ncurses' own endwin() would send the
// same capabilities a second time, and leaving the alternate screen twice
// moves the cursor on some terminals.
CursesTerminal::~CursesTerminal() {
  std::fflush(stdout);
  restore_.restore();
  delscreen(curses_);
}

namespace {

[[noreturn]] void refuseTerminalType() {
  const char* name = std::getenv("TERM");
  throw TerminalUnusable(name != nullptr ? name : "");
}

}  // namespace

// The description TERM names is read once, by ncurses itself. It refuses a
// type it has no description of, and a hard-copy one, whose description it
// leaves loaded: that tells the two apart without reading it again. The
// screen is prepared apart from newterm so that a failed attempt leaves it
// for the next one instead of leaking it.
void CursesTerminal::setUpCurses() {
  ::screen* prepared = new_prescr();
  if (prepared == nullptr) throw std::runtime_error("cannot set up the terminal");
  curses_ = newterm_sp(prepared, nullptr, stdout, stdin);
  if (curses_ == nullptr) {
    if (cur_term != nullptr) {
      del_curterm(cur_term);
      refuseTerminalType();
    }
    // An unknown or missing TERM must not stop the program: every terminal
    // emulator of today understands what xterm's description sends. The
    // restore says so at every ending, a signal's too.
    curses_ = newterm_sp(prepared, FALLBACK_TERM, stdout, stdin);
    if (curses_ == nullptr) throw std::runtime_error("cannot set up the terminal");
    restore_.setEndingNotice(unknownTypeNotice(std::getenv("TERM")) + "\n");
  }
  set_term(curses_);
  if (!canAddressCursor()) {
    // Nothing is drawn yet, so nothing goes out as the screen is dropped.
    delscreen(curses_);
    curses_ = nullptr;
    refuseTerminalType();
  }
  leaveCursesModeOnce();
  capabilities_.shapes = cursorShapesOf(capability("Ss") != nullptr, termname());
  prepareUndoBytes();
  raw();
  noecho();
  nonl();
  // The decoder reads the bytes itself, so ncurses must neither translate
  // keys (keypad stays off, as a new window has it) nor peek at standard
  // input to postpone its output. The cursor keys' normal mode is asked for
  // with the first frame's own bytes, since ncurses' keypad() would send it
  // in a write of its own.
  ownBytes_ = expanded(capability("rmkx"));
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  typeahead(-1);
  // Made sure of by hand, whatever the calls above left: no signals, no
  // flow control (Ctrl+S and Ctrl+Q are keys), no literal-next, and every
  // byte reaching the decoder exactly as the terminal sent it.
  setTerminalModes(INPUT_FD, rawInputModes(terminalModes(INPUT_FD)));
  def_prog_mode();
  // The alternate screen, the modes and a blank screen go out here, in one
  // write, while signals still wait: once the undo bytes exist, nothing that
  // ncurses holds back may reach the terminal after them (delscreen() would
  // send what it still holds). Every ncurses call since the leave only fills
  // its buffer; keypad() and curs_set() would each have flushed it on their own.
  erase();
  refresh();
}

// Until a program has left curses mode once and come back, ncurses sends
// what it holds at every cursor move, so that each frame would reach the
// terminal in one write per row, and a terminal could show it half drawn.
// So the set-up leaves once, before it sets any mode of its own: leaving
// puts back the shell's modes, which the terminal still has but for
// ncurses' first few, and the first refresh comes back; from then on each
// refresh goes out in one write. The alternate screen is left and entered
// again within two writes, before anything is drawn on it.
void CursesTerminal::leaveCursesModeOnce() {
  endwin();
}

void CursesTerminal::loadTerminalKeys() {
  for (const TerminalKeySequence& sequence : terminfoKeySequences(capability)) {
    input_.decoder().addSequence(sequence.bytes, sequence.key);
  }
}

// A type without an alternate screen (the Linux console, vt100, vt220)
// would leave the program's screen under the shell's prompt; there the
// restore first clears it, with the bytes that the menu's own exit sends,
// unless the terminal shows a cleared screen already.
void CursesTerminal::prepareUndoBytes() {
  const char* leave = capability("rmcup");
  if (leave == nullptr) clearBytes_ = expanded(capability("clear"));
  undoBase_ = expanded(capability("sgr0")) + expanded(capability("cnorm")) + expanded(leave);
  updateUndoBytes();
}

void CursesTerminal::updateUndoBytes() {
  std::string undo = clearOnRestore_ ? clearBytes_ : std::string();
  if (shapeSent_) undo += shapeResetSequence(capabilities_.shapes);
  restore_.setUndoBytes(undo + undoBase_);
}

void CursesTerminal::setClearOnRestore(bool clear) {
  if (clearBytes_.empty() || clear == clearOnRestore_) return;
  clearOnRestore_ = clear;
  updateUndoBytes();
}

void CursesTerminal::present(const Screen& screen) {
  latest_ = screen;
  if (resize_.takeResize()) followTerminalSize();
  draw();
}

void CursesTerminal::draw() {
  apply(planRender(shown_, latest_, TerminalSize{LINES, COLS}, capabilities_));
}

// Carries out a plan through ncurses, which sends only what differs from
// what the terminal shows. What lies outside ncurses' model (the cursor's
// visibility and shape) goes out first, in one write of its own.
void CursesTerminal::apply(const RenderPlan& plan) {
  if (plan.content == RenderPlan::Content::Nothing) return;
  // The clear is added to the restore before a frame that needs it goes out,
  // and dropped only once a cleared screen has.
  const bool cleared = blankWithCursorHome(plan.shown);
  if (!cleared) setClearOnRestore(true);
  if (plan.erase) erase();
  for (const CellDraw& cell : plan.cells) drawCell(cell.row, cell.column, cell.byte);
  for (const NoticeLine& line : plan.notice) mvaddstr(line.row, line.column, line.text.c_str());
  if (plan.content == RenderPlan::Content::Frame) move(plan.cursorRow, plan.cursorColumn);
  addCursorVisibility(plan.cursorVisible);
  if (plan.shape) addCursorShape(*plan.shape);
  sendOwnBytes();
  refresh();
  shown_ = plan.shown;
  if (cleared) setClearOnRestore(false);
}

// The cursor's visibility is kept here rather than by curs_set(), which
// flushes ncurses' buffer in a write of its own each time it changes; the
// bytes are the same capabilities. ncurses never shows or hides the cursor
// by itself: only a cursor set by curs_set() is put back by its endwin(),
// which the set-up calls once, and the restore is the program's own.
void CursesTerminal::addCursorVisibility(bool visible) {
  if (cursorVisible_ == visible) return;
  ownBytes_ += expanded(capability(visible ? "cnorm" : "civis"));
  cursorVisible_ = visible;
}

// The cursor's shape is not in ncurses' model at all. Once a shape was
// sent, the restore also puts the default back.
void CursesTerminal::addCursorShape(CursorShape shape) {
  if (capabilities_.shapes == CursorShapes::LinuxConsole) {
    ownBytes_ += linuxConsoleShapeSequence(shape);
  } else if (const char* set = capability("Ss")) {
    ownBytes_ +=
        expanded(tiparm(set, shape == CursorShape::Underline ? SHAPE_UNDERLINE : SHAPE_BLOCK));
  }
  if (!shapeSent_) {
    shapeSent_ = true;
    updateUndoBytes();
  }
}

// ncurses offers no way into its own output buffer (putp() goes through
// stdio's), so the bytes of our own leave in one write of their own, ahead
// of the refresh: ncurses has sent everything it held by then, since every
// refresh ends with a flush. A terminal that takes nothing more fails the
// same way on the frame that follows.
void CursesTerminal::sendOwnBytes() {
  if (ownBytes_.empty()) return;
  writeAll(OUTPUT_FD, ownBytes_);
  ownBytes_.clear();
}

// Takes the terminal's new size and makes the next draw repaint everything.
void CursesTerminal::followTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  resizeterm(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  shown_.screen.reset();
}

std::optional<Key> CursesTerminal::pollKey() {
  return input_.pollKey();
}

bool CursesTerminal::waitForKey(milliseconds timeout) {
  return input_.waitForKey(timeout);
}

Key CursesTerminal::readKey() {
  return input_.readKey();
}

void CursesTerminal::discardPendingKeys() {
  input_.discardPendingKeys();
}

void CursesTerminal::ringBell() {
  beep();
}

// A resize that arrives during a wait for keys is drawn at once.
void CursesTerminal::takeResize() {
  if (!resize_.takeResize()) return;
  followTerminalSize();
  draw();
}

}  // namespace lexibox
