// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "text/screen.h"

namespace lexibox {

// Whether tones sound. Off drops every tone at once: no sound and no wait,
// so typing runs at the editors' own speed. The terminal's bell stays.
enum class Sound { On, Off };

// Every output operation of the program and the keyboard as the editors use
// it. Output goes into the screen model; the model is shown on the terminal
// whenever the program is about to wait.
class Console {
 public:
  explicit Console(Platform platform, Sound sound = Sound::On);

  void clearScreen();
  // Writes `text` with the fit rule; ends the line afterwards when `endLine`.
  void writeText(std::string_view text, bool endLine);
  // Writes `value` as a sign position (blank or "-"), its digits and a blank.
  void writeNumber(long value, bool endLine);
  // Writes the bytes one by one, without the fit rule and without a line end.
  void writeBytes(std::string_view bytes);
  // Writes one byte with its control meanings; the bell byte sounds the bell.
  void writeCharacter(std::uint8_t byte);
  // Draws the byte's glyph at the cursor whatever the byte is, control bytes too.
  void drawGlyph(std::uint8_t byte);
  int cursorRow() const { return screen_.cursorRow(); }
  int cursorColumn() const { return screen_.cursorColumn(); }
  // Throws std::out_of_range for a position off the screen (row 25 is off
  // the screen while the function-key label line is shown).
  void moveCursor(int row, int column);
  // How the cursor is shown from the next present on.
  void setCursorLook(CursorLook look);
  // Switches the function-key label line of row 25 on or off; it shows from
  // the next clearing of the screen on.
  void toggleLabelLine();
  // Waits `seconds` or until a key is pending, which stays pending.
  void pause(int seconds);
  // Waits for a sounding tone to end, then starts this one and returns at
  // once; with Sound::Off only checks its arguments. Throws std::invalid_argument for a frequency
  // below 37 Hz or a negative duration.
  void tone(int hertz, double ticks);
  // Waits for a sounding tone to end, shows the screen, then rings the bell.
  void bell();
  // Waits until the sounding tone, if any, has ended.
  void waitForTone();

  // The keyboard. Each shows the screen first when it may wait.
  std::optional<Key> pollKey();
  bool waitForKey(std::chrono::milliseconds timeout);
  Key readKey();
  void discardPendingKeys();

  // Shows the screen model on the terminal now.
  void present();

  // The screen model as it stands, to read; it changes only through the
  // operations above.
  const Screen& screen() const { return screen_; }

 private:
  Platform platform_;
  Sound sound_;
  Screen screen_;
  std::chrono::nanoseconds toneEnd_{0};
};

// Converts a number of clock ticks to a duration.
std::chrono::nanoseconds ticksToDuration(double ticks);

}  // namespace lexibox
