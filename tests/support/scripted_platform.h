// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "text/screen.h"

namespace lexibox {

// Raised when the program waits for a key that the script never types, so a
// test fails instead of hanging. Not a std::exception, so that the program's
// own failure handling never swallows it.
struct ScriptExhausted {
  std::string what;
};

// A sound the program made, with the virtual time at which it started.
struct SoundEvent {
  enum class Kind { Tone, Bell };
  Kind kind = Kind::Tone;
  std::chrono::nanoseconds at{0};
  int hertz = 0;                         // tones only
  std::chrono::nanoseconds duration{0};  // tones only
};

// The platform for tests: keys typed from a script at virtual times, a virtual
// clock that only moves when the program waits, and a record of every frame
// presented and every sound made.
class ScriptedPlatform : public Terminal, public Clock, public Speaker {
 public:
  ScriptedPlatform() = default;

  Platform platform() { return Platform{*this, *this, *this}; }

  // Script: keys that become pending at the current end of the script.
  void type(Key key);
  void type(std::string_view characters);  // each byte an ordinary key
  void typeScan(std::uint8_t scanCode);
  // Each key of a key script (see support/key_script.h), e.g. "abc<Home>X<Enter>".
  void typeKeys(std::string_view script);
  // The bytes as ordinary keys, then Enter: one reply to a prompt or a field.
  void typeLine(std::string_view characters);
  // Typed `delay` after the previous key of the script becomes pending.
  void typeAfter(std::chrono::nanoseconds delay, Key key);
  // A failure of the platform (std::runtime_error with `message`) raised when
  // the program reads the next key at this point of the script.
  void typeFailure(std::string message);
  std::size_t pendingKeys() const { return keys_.size(); }

  void setTimeOfDay(TimeOfDay time) { timeOfDay_ = time; }
  // When set, the time of day advances with the virtual clock from `time`.
  void setRunningTimeOfDay(TimeOfDay time);

  const std::vector<SoundEvent>& sounds() const { return sounds_; }
  std::vector<SoundEvent> tones() const;
  // How often the bell rang.
  int bellCount() const;
  // The key clicks so far: 40 Hz tones of about a tenth of a clock tick.
  int clickCount() const;
  int presentCount() const { return presentCount_; }
  const std::optional<Screen>& lastFrame() const { return lastFrame_; }
  // Presented frames are kept only while recording is on (off by default).
  void recordFrames(bool on) { recordFrames_ = on; }
  const std::vector<Screen>& frames() const { return frames_; }
  // While recording: the frame on show when each key of the script was taken,
  // in the order of the script (the same index whatever the program presents).
  const std::vector<Screen>& framesAtKeys() const { return framesAtKeys_; }
  // While recording: the frame on show when each sound of sounds() began.
  const std::vector<Screen>& framesAtSounds() const { return framesAtSounds_; }
  int discardCount() const { return discardCount_; }

  // Terminal
  void present(const Screen& screen) override;
  std::optional<Key> pollKey() override;
  bool waitForKey(std::chrono::milliseconds timeout) override;
  Key readKey() override;
  void discardPendingKeys() override;
  void ringBell() override;

  // Clock
  std::chrono::nanoseconds now() override { return now_; }
  void sleepFor(std::chrono::nanoseconds duration) override;
  TimeOfDay timeOfDay() override;

  // Speaker
  void play(int hertz, std::chrono::nanoseconds duration) override;

  // How long the program may wait without a key before the script counts as
  // exhausted (virtual time).
  static constexpr std::chrono::hours IDLE_LIMIT{1};

 private:
  struct ScriptedKey {
    std::chrono::nanoseconds availableAt;
    Key key;
    std::optional<std::string> failure;  // raised instead of delivering `key`
  };
  bool keyAvailable() const;
  void noteIdle(std::chrono::nanoseconds waited);

  std::deque<ScriptedKey> keys_;
  std::chrono::nanoseconds scriptEnd_{0};
  std::chrono::nanoseconds now_{0};
  std::chrono::nanoseconds idle_{0};
  TimeOfDay timeOfDay_{12, 0, 0, 0};
  std::optional<TimeOfDay> runningFrom_;
  std::vector<SoundEvent> sounds_;
  int presentCount_ = 0;
  std::optional<Screen> lastFrame_;
  bool recordFrames_ = false;
  std::vector<Screen> frames_;
  std::vector<Screen> framesAtKeys_;
  std::vector<Screen> framesAtSounds_;
  int discardCount_ = 0;
};

}  // namespace lexibox
