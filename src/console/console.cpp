// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "text/control_bytes.h"

namespace lexibox {
namespace {

// Turns the program's output into changes to a screen model and hands that model to the terminal
// before waiting for a key, a deadline or a tone's end, and before ringing the bell. Text passes
// through the fit rule and then goes byte by byte into the model, except that a bell byte goes to
// the terminal instead. A tone is started without waiting for it to finish; its end time, kept in
// toneEnd_, makes the next tone or bell wait its turn.
constexpr int LOWEST_TONE_HERTZ = 37;
constexpr double TONE_STEPS_PER_TICK = 22.0;  // tone lengths are kept to 1/22 of a tick

// Gives " 42 " for 42 and "-7 " for -7.
std::string formatNumber(long value) {
  std::string text(1, value < 0 ? '-' : BLANK);
  // Negate in unsigned arithmetic so that the most negative value works too.
  unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  text += std::to_string(magnitude);
  text += BLANK;
  return text;
}

}  // namespace

std::chrono::nanoseconds ticksToDuration(double ticks) {
  return std::chrono::nanoseconds(std::llround(ticks / TICKS_PER_SECOND * 1e9));
}

Console::Console(Platform platform, Sound sound) : platform_(platform), sound_(sound) {}

void Console::clearScreen() {
  screen_.clear();
}

void Console::writeText(std::string_view text, bool endLine) {
  // The cursor's own cell counts as free: in column 75 of 80, six bytes still fit.
  const int room = screen_.pastEnd() ? 0 : Screen::COLUMNS + 1 - screen_.column();
  const bool inFirstColumn = !screen_.pastEnd() && screen_.column() == 1;
  // Text too long for the rest of the row starts on the next one; from column 1 a line end would
  // gain no room.
  if (static_cast<int>(text.size()) > room && !inFirstColumn) screen_.lineEnd();
  writeBytes(text);
  if (endLine) screen_.lineEnd();
}

void Console::writeNumber(long value, bool endLine) {
  writeText(formatNumber(value), endLine);
}

void Console::writeBytes(std::string_view bytes) {
  for (char byte : bytes) writeCharacter(static_cast<std::uint8_t>(byte));
}

void Console::writeCharacter(std::uint8_t byte) {
  if (byte == control::BELL) {
    bell();
  } else {
    screen_.writeCharacter(byte);
  }
}

void Console::drawGlyph(std::uint8_t byte) {
  screen_.drawCharacter(byte);
}

void Console::moveCursor(int row, int column) {
  screen_.moveTo(row, column);
}

void Console::setCursorLook(CursorLook look) {
  screen_.setCursorLook(look);
}

void Console::toggleLabelLine() {
  screen_.setLabelLine(!screen_.labelLine());
}

void Console::pause(int seconds) {
  const auto ticks = std::floor(seconds * TICKS_PER_SECOND);
  const auto deadline = platform_.clock.now() + ticksToDuration(ticks);
  present();
  for (;;) {
    const auto remaining = deadline - platform_.clock.now();
    if (remaining <= std::chrono::nanoseconds::zero()) return;
    // Rounded up, since a remainder under a millisecond cut to zero would make the loop spin until
    // the deadline.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(remaining);
    if (platform_.terminal.waitForKey(wait)) return;
  }
}

void Console::tone(int hertz, double ticks) {
  if (hertz < LOWEST_TONE_HERTZ || hertz > 32767) {
    throw std::invalid_argument("tone frequency " + std::to_string(hertz) + " Hz is out of range");
  }
  // Written as a negation so that NaN is refused too.
  if (!(ticks >= 0)) throw std::invalid_argument("tone duration is negative");
  if (sound_ == Sound::Off) return;
  waitForTone();
  // A length of 0.1 tick is 2.2 steps, kept as 2/22, about 0.091 tick.
  const double rounded = std::round(ticks * TONE_STEPS_PER_TICK) / TONE_STEPS_PER_TICK;
  const auto duration = ticksToDuration(rounded);
  platform_.speaker.play(hertz, duration);
  toneEnd_ = platform_.clock.now() + duration;
}

void Console::bell() {
  waitForTone();
  // The bell belongs to what was written before it: shown first, also
  // where no tone's wait has shown it already (sound off, keys typed at once).
  present();
  platform_.terminal.ringBell();
}

void Console::waitForTone() {
  const auto remaining = toneEnd_ - platform_.clock.now();
  if (remaining <= std::chrono::nanoseconds::zero()) return;
  // Shown before the sleep, or output written while the tone sounds could stay unseen until it
  // ends.
  present();
  platform_.clock.sleepFor(remaining);
}

std::optional<Key> Console::pollKey() {
  return platform_.terminal.pollKey();
}

bool Console::waitForKey(std::chrono::milliseconds timeout) {
  present();
  return platform_.terminal.waitForKey(timeout);
}

Key Console::readKey() {
  present();
  return platform_.terminal.readKey();
}

void Console::discardPendingKeys() {
  platform_.terminal.discardPendingKeys();
}

void Console::present() {
  platform_.terminal.present(screen_);
}

}  // namespace lexibox
