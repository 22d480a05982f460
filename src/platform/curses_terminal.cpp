#include "platform/curses_terminal.h"

// The one file that talks to ncurses.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "keys/function_keys.h"
#include "text/cp437.h"

namespace lexibox {
namespace {

using std::chrono::milliseconds;

constexpr int INPUT_FD = STDIN_FILENO;
constexpr int MIN_ROWS = Screen::ROWS - 1;  // row 25 only carries the label line
constexpr int MIN_COLUMNS = Screen::COLUMNS;
constexpr const char* FALLBACK_TERM = "xterm";
constexpr const char* NOTICE = "Please enlarge the terminal to at least 80x24";

// DECSCUSR shapes.
constexpr int SHAPE_BLOCK = 2;
constexpr int SHAPE_UNDERLINE = 4;
constexpr const char* SHAPE_FALLBACK_UNDERLINE = "\x1b[4 q";
constexpr const char* SHAPE_FALLBACK_BLOCK = "\x1b[2 q";
constexpr const char* SHAPE_FALLBACK_RESET = "\x1b[0 q";

// Without a UTF-8 character type, ncursesw misreads and misdraws every
// character beyond ASCII; C.UTF-8 is always there to fall back on.
void fixLocale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// A string capability of the loaded terminal description, or nothing.
const char* capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

std::string capabilityOr(const char* name, const char* fallback) {
  const char* value = capability(name);
  return value != nullptr ? value : fallback;
}

// The terminal description's names for the keys, with the key each stands for.
struct TerminalKey {
  const char* name;
  std::uint8_t scan;
};

constexpr std::array<TerminalKey, 31> TERMINAL_KEYS{{
    {"khome", scans::HOME},
    {"kend", scans::END},
    {"kich1", scans::INSERT},
    {"kdch1", scans::DELETE},
    {"kpp", scans::PAGE_UP},
    {"knp", scans::PAGE_DOWN},
    {"kcuu1", scans::UP},
    {"kcud1", scans::DOWN},
    {"kcub1", scans::LEFT},
    {"kcuf1", scans::RIGHT},
    {"kcbt", scans::SHIFT_TAB},
    {"kLFT5", scans::CTRL_LEFT},
    {"kRIT5", scans::CTRL_RIGHT},
    {"kHOM5", scans::CTRL_HOME},
    {"kEND5", scans::CTRL_END},
    {"kUP5", scans::CTRL_UP},
    {"kDN5", scans::CTRL_DOWN},
    {"kPRV5", scans::CTRL_PAGE_UP},
    {"kNXT5", scans::CTRL_PAGE_DOWN},
    {"kIC5", scans::CTRL_INSERT},
    {"kDC5", scans::CTRL_DELETE},
    {"kLFT3", scans::ALT_LEFT},
    {"kRIT3", scans::ALT_RIGHT},
    {"kHOM3", scans::ALT_HOME},
    {"kEND3", scans::ALT_END},
    {"kUP3", scans::ALT_UP},
    {"kDN3", scans::ALT_DOWN},
    {"kPRV3", scans::ALT_PAGE_UP},
    {"kNXT3", scans::ALT_PAGE_DOWN},
    {"kIC3", scans::ALT_INSERT},
    {"kDC3", scans::ALT_DELETE},
}};

// The scan code of function key `number` (1 to 12) in one modifier group of
// the terminal description: kf1-12 plain, kf13-24 Shift, kf25-36 Ctrl,
// kf37-48 Ctrl+Shift (taken as Ctrl), kf49-60 Alt.
std::uint8_t functionKeyScan(int group, int number) {
  const ModifiedScans& key = functionKey(number);
  switch (group) {
    case 0:
      return key.plain;
    case 1:
      return key.shift;
    case 2:
    case 3:
      return key.ctrl;
    default:
      return key.alt;
  }
}

constexpr int FUNCTION_KEY_GROUPS = 5;
constexpr int FUNCTION_KEYS_PER_GROUP = 12;

void drawCell(int row, int column, std::uint8_t byte) {
  const wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(byte)), L'\0'};
  cchar_t cell;
  setcchar(&cell, glyph, A_NORMAL, 0, nullptr);
  // The bottom-right cell reports ERR (the cursor cannot advance past it) but
  // is drawn all the same.
  mvadd_wch(row, column, &cell);
}

// Whether the description named by TERM can be loaded. Probing with newterm
// itself would leak ncurses' half-built screen when it fails.
bool terminalTypeKnown() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  del_curterm(cur_term);
  return true;
}

int toPollTimeout(milliseconds timeout) {
  if (timeout < milliseconds::zero()) return -1;
  return static_cast<int>(std::min<milliseconds::rep>(timeout.count(), 1'000'000));
}

}  // namespace

CursesTerminal::CursesTerminal() : restore_(INPUT_FD) {
  fixLocale();
  setUpCurses();
  loadTerminalKeys();
  prepareUndoBytes();
}

CursesTerminal::~CursesTerminal() {
  if (shapeSent_) {
    std::fputs(shapeReset_.c_str(), stdout);
    std::fflush(stdout);
  }
  curs_set(1);
  endwin();
  delscreen(curses_);
  restore_.restoreModes();
}

void CursesTerminal::setUpCurses() {
  // An unknown or missing TERM must not stop the program: every terminal
  // emulator of today understands what xterm's description sends.
  curses_ = newterm(terminalTypeKnown() ? nullptr : FALLBACK_TERM, stdout, stdin);
  if (curses_ == nullptr) throw std::runtime_error("cannot set up the terminal");
  set_term(curses_);
  raw();
  noecho();
  nonl();
  // The decoder reads the bytes itself, so ncurses must neither translate
  // keys nor peek at standard input to postpone its output.
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  typeahead(-1);
  curs_set(0);
  // Made sure of by hand, whatever the calls above left: no signals, no
  // flow control (Ctrl+S and Ctrl+Q are keys), no literal-next, and every
  // byte reaching the decoder exactly as the terminal sent it.
  termios modes{};
  if (tcgetattr(INPUT_FD, &modes) != 0) {
    throw std::system_error(errno, std::generic_category(), "reading the terminal modes");
  }
  modes.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_lflag &= ~(ISIG | ICANON | ECHO | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  if (tcsetattr(INPUT_FD, TCSANOW, &modes) != 0) {
    throw std::system_error(errno, std::generic_category(), "setting the terminal modes");
  }
  def_prog_mode();
  erase();
  refresh();
}

void CursesTerminal::loadTerminalKeys() {
  for (const TerminalKey& key : TERMINAL_KEYS) {
    if (const char* sequence = capability(key.name)) {
      decoder_.addSequence(sequence, Key::scan(key.scan));
    }
  }
  for (int group = 0; group < FUNCTION_KEY_GROUPS; ++group) {
    for (int number = 1; number <= FUNCTION_KEYS_PER_GROUP; ++number) {
      const std::string name = "kf" + std::to_string(group * FUNCTION_KEYS_PER_GROUP + number);
      if (const char* sequence = capability(name.c_str())) {
        decoder_.addSequence(sequence, Key::scan(functionKeyScan(group, number)));
      }
    }
  }
}

void CursesTerminal::prepareUndoBytes() {
  shapeReset_ = capabilityOr("Se", SHAPE_FALLBACK_RESET);
  undoBase_ = capabilityOr("sgr0", "") + capabilityOr("cnorm", "") + capabilityOr("rmcup", "");
  restore_.setUndoBytes(undoBase_);
}

void CursesTerminal::present(const Screen& screen) {
  latest_ = screen;
  if (resize_.takeResize()) followTerminalSize();
  draw();
}

void CursesTerminal::draw() {
  if (LINES < MIN_ROWS || COLS < MIN_COLUMNS) {
    drawNotice();
    return;
  }
  if (!latest_) return;
  if (noticeShown_) {
    erase();
    noticeShown_ = false;
  }
  drawScreen(*latest_);
  refresh();
  if (latest_->cursorLook() != CursorLook::Hidden && latest_->row() <= LINES) {
    setCursorShape(latest_->cursorLook());
  }
}

// Draws the cells that differ from what stdscr holds; ncurses then sends
// only the cells that differ from what the terminal shows.
void CursesTerminal::drawScreen(const Screen& screen) {
  const int visibleRows = std::min(Screen::ROWS, LINES);
  for (int row = 1; row <= visibleRows; ++row) {
    for (int column = 1; column <= Screen::COLUMNS; ++column) {
      const std::uint8_t byte = screen.cell(row, column);
      if (shown_ && shown_->cell(row, column) == byte) continue;
      drawCell(row - 1, column - 1, byte);
    }
  }
  shown_ = screen;
  placeCursor(screen, visibleRows);
}

// Past the end of a row the cursor stays on column 80, as Screen stores it.
void CursesTerminal::placeCursor(const Screen& screen, int visibleRows) {
  const bool visible = screen.cursorLook() != CursorLook::Hidden && screen.row() <= visibleRows;
  move(std::min(screen.row(), visibleRows) - 1, screen.column() - 1);
  curs_set(visible ? 1 : 0);
}

// The cursor's shape is not in ncurses' model: it is sent beside it, after
// the refresh, and flushed by hand.
void CursesTerminal::setCursorShape(CursorLook look) {
  if (shapeSent_ == look) return;
  const int shape = look == CursorLook::Underline ? SHAPE_UNDERLINE : SHAPE_BLOCK;
  if (const char* set = capability("Ss")) {
    putp(tiparm(set, shape));
  } else {
    std::fputs(shape == SHAPE_UNDERLINE ? SHAPE_FALLBACK_UNDERLINE : SHAPE_FALLBACK_BLOCK, stdout);
  }
  std::fflush(stdout);
  if (!shapeSent_) restore_.setUndoBytes(shapeReset_ + undoBase_);
  shapeSent_ = look;
}

void CursesTerminal::drawNotice() {
  erase();
  const int width = static_cast<int>(std::strlen(NOTICE));
  const std::string size = "(now " + std::to_string(COLS) + "x" + std::to_string(LINES) + ")";
  const int row = std::max(0, LINES / 2 - 1);
  mvaddnstr(row, std::max(0, (COLS - width) / 2), NOTICE, COLS);
  mvaddnstr(row + 1, std::max(0, (COLS - static_cast<int>(size.size())) / 2), size.c_str(), COLS);
  curs_set(0);
  refresh();
  noticeShown_ = true;
  shown_.reset();
}

// Takes the terminal's new size and makes the next draw repaint everything.
void CursesTerminal::followTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  resizeterm(size.ws_row, size.ws_col);
  erase();
  clearok(curscr, TRUE);
  shown_.reset();
}

std::optional<Key> CursesTerminal::pollKey() {
  readInput(milliseconds::zero());
  settle();
  return decoder_.nextKey();
}

bool CursesTerminal::waitForKey(milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    settle();
    if (decoder_.hasKey()) return true;
    const auto now = std::chrono::steady_clock::now();
    auto wait = std::max(milliseconds::zero(), std::chrono::ceil<milliseconds>(deadline - now));
    if (decoder_.waiting()) wait = std::min(wait, escapeTimeLeft());
    readInput(wait);
    settle();
    if (decoder_.hasKey()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
}

Key CursesTerminal::readKey() {
  for (;;) {
    settle();
    if (const auto key = decoder_.nextKey()) return *key;
    readInput(decoder_.waiting() ? escapeTimeLeft() : milliseconds(-1));
  }
}

void CursesTerminal::discardPendingKeys() {
  decoder_.clear();
  pollfd input{INPUT_FD, POLLIN, 0};
  char buffer[256];
  while (poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0) {
    if (read(INPUT_FD, buffer, sizeof buffer) <= 0) break;
  }
}

void CursesTerminal::ringBell() {
  beep();
}

// Waits up to `timeout` (negative: for ever) for input or a resize, and takes
// whatever arrived.
void CursesTerminal::readInput(milliseconds timeout) {
  std::array<pollfd, 2> fds{{{INPUT_FD, POLLIN, 0}, {resize_.fd(), POLLIN, 0}}};
  if (poll(fds.data(), fds.size(), toPollTimeout(timeout)) < 0) {
    if (errno == EINTR) return;
    throw std::system_error(errno, std::generic_category(), "waiting for a key");
  }
  if ((fds[1].revents & POLLIN) != 0 && resize_.takeResize()) {
    followTerminalSize();
    draw();
  }
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) readBytes();
}

void CursesTerminal::readBytes() {
  std::array<std::uint8_t, 256> buffer;
  const ssize_t count = read(INPUT_FD, buffer.data(), buffer.size());
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (count <= 0) throw TerminalLost();
  for (ssize_t i = 0; i < count; ++i) decoder_.feed(buffer[static_cast<std::size_t>(i)]);
  lastByte_ = std::chrono::steady_clock::now();
}

// Lets the decoder resolve held bytes once the terminal has been silent.
void CursesTerminal::settle() {
  if (!decoder_.waiting()) return;
  decoder_.elapsed(
      std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - lastByte_));
}

std::chrono::milliseconds CursesTerminal::escapeTimeLeft() const {
  const auto silent = std::chrono::steady_clock::now() - lastByte_;
  return std::max(milliseconds::zero(),
                  std::chrono::ceil<milliseconds>(KeyDecoder::ESCAPE_DELAY - silent));
}

}  // namespace lexibox
