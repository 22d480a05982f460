// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/key_input.h"
#include "platform/render_plan.h"
#include "platform/resize_notifier.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"
#include "platform/terminal_restore.h"
#include "text/screen.h"

// ncurses' own screen type, kept opaque so that only one file sees curses.
struct screen;

namespace lexibox {

// Raised before anything is drawn when the terminal's type cannot show the
// screen at all: it has no way to put the cursor on a given cell.
struct TerminalUnusable : std::runtime_error {
  explicit TerminalUnusable(const std::string& type)
      : std::runtime_error("the terminal type '" + type +
                           "' cannot position the cursor; try TERM=xterm-256color") {}
};

// The real terminal, through ncursesw: the screen model is drawn at the top
// left in code-page-437 glyphs, keys are read as raw bytes from standard
// input by a KeyInput, and the terminal is given back exactly as found when
// the object goes away or a signal ends the program.
class CursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Throws
  // TerminalUnusable for a type that cannot position the cursor, and
  // std::runtime_error when the terminal cannot be set up.
  CursesTerminal();
  // Gives the terminal back: modes, cursor, cursor shape, normal screen.
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const Screen& screen) override;
  std::optional<Key> pollKey() override;
  bool waitForKey(std::chrono::milliseconds timeout) override;
  Key readKey() override;
  void discardPendingKeys() override;
  void ringBell() override;

 private:
  void setUpCurses();
  void leaveCursesModeOnce();
  void loadTerminalKeys();
  void prepareUndoBytes();
  // Hands the restore the undo bytes for what the terminal shows now.
  void updateUndoBytes();
  // Whether the restore clears the screen first (types without an alternate screen).
  void setClearOnRestore(bool clear);
  // Plans the latest screen against what the terminal shows and applies it.
  void draw();
  void apply(const RenderPlan& plan);
  void addCursorVisibility(bool visible);
  void addCursorShape(CursorShape shape);
  void sendOwnBytes();
  void followTerminalSize();
  void takeResize();

  TerminalRestore restore_;
  ::screen* curses_ = nullptr;
  ResizeNotifier resize_;
  SystemClock clock_;
  KeyInput input_;
  std::optional<Screen> latest_;  // the last screen handed to present()
  ShownFrame shown_;              // what the terminal shows now
  TerminalCapabilities capabilities_;
  std::string undoBase_;  // the undo bytes but the clear and the shape's reset
  std::string
      clearBytes_;  // clears the screen and homes the cursor; empty with an alternate screen
  bool clearOnRestore_ = false;        // the terminal shows something the restore must clear
  bool shapeSent_ = false;             // a cursor shape went out, so the restore resets it
  std::optional<bool> cursorVisible_;  // what the terminal shows of the cursor; unknown at first
  std::string ownBytes_;  // bytes of our own, outside ncurses' model, for the next frame
};

}  // namespace lexibox
