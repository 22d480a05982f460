// SPDX-License-Identifier: MIT
#include "support/scripted_platform.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "console/console.h"
#include "support/key_script.h"

namespace lexibox {

// Stands in for keyboard, clock, screen and speaker under a virtual clock, now_, that moves
// without real delay. The typing methods queue keys stamped with a time, and pollKey, waitForKey
// and readKey hand them out once now_ has reached it. Keys are queued in time order, so looking at
// the front is enough. Sounds, and frames while recordFrames_ is set, are kept for later checks.
void ScriptedPlatform::type(Key key) {
  scriptEnd_ = std::max(scriptEnd_, now_);
  keys_.push_back({scriptEnd_, key, std::nullopt});
}

void ScriptedPlatform::typeFailure(std::string message) {
  scriptEnd_ = std::max(scriptEnd_, now_);
  // The key is a filler: pollKey looks at the message first and throws it in place of returning a
  // key.
  keys_.push_back({scriptEnd_, Key::unknown(), std::move(message)});
}

void ScriptedPlatform::type(std::string_view characters) {
  // Each byte becomes one key, so a multi-byte UTF-8 character would be typed as several.
  for (char c : characters) type(Key::character(static_cast<std::uint8_t>(c)));
}

void ScriptedPlatform::typeScan(std::uint8_t scanCode) {
  type(Key::scan(scanCode));
}

void ScriptedPlatform::typeKeys(std::string_view script) {
  for (Key key : keys(script)) type(key);
}

void ScriptedPlatform::typeLine(std::string_view characters) {
  type(characters);
  type(Key::character(chars::ENTER));
}

void ScriptedPlatform::typeAfter(std::chrono::nanoseconds delay, Key key) {
  // Counts from the later of the script's end and the present: with the end at 2 s, now_ at 5 s
  // and a delay of 1 s, the key comes at 6 s. A negative delay would break the queue's time order.
  scriptEnd_ = std::max(scriptEnd_, now_) + delay;
  keys_.push_back({scriptEnd_, key, std::nullopt});
}

void ScriptedPlatform::setRunningTimeOfDay(TimeOfDay time) {
  timeOfDay_ = time;
  // `time` is the reading at now_ zero, not at this call; time already passed is added to it.
  runningFrom_ = time;
}

int ScriptedPlatform::clickCount() const {
  return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(), [](const SoundEvent& e) {
    // A range absorbs rounding of the duration: a 40 Hz tone of 0.1 ticks counts, one of exactly
    // 0.05 does not.
    return e.kind == SoundEvent::Kind::Tone && e.hertz == 40 &&
           e.duration > ticksToDuration(0.05) && e.duration < ticksToDuration(0.15);
  }));
}

std::vector<SoundEvent> ScriptedPlatform::tones() const {
  std::vector<SoundEvent> result;
  std::copy_if(sounds_.begin(), sounds_.end(), std::back_inserter(result),
               [](const SoundEvent& e) { return e.kind == SoundEvent::Kind::Tone; });
  return result;
}

int ScriptedPlatform::bellCount() const {
  return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(), [](const SoundEvent& e) {
    return e.kind == SoundEvent::Kind::Bell;
  }));
}

void ScriptedPlatform::present(const Screen& screen) {
  ++presentCount_;
  lastFrame_ = screen;
  if (recordFrames_) frames_.push_back(screen);
}

bool ScriptedPlatform::keyAvailable() const {
  return !keys_.empty() && keys_.front().availableAt <= now_;
}

void ScriptedPlatform::noteIdle(std::chrono::nanoseconds waited) {
  idle_ += waited;
  // Ends a program that keeps waiting on a finished script, which would otherwise loop forever as
  // each wait returns at once. The sum starts again whenever pollKey delivers a key.
  if (idle_ > IDLE_LIMIT)
    throw ScriptExhausted{"the program waited for a key the script never typed"};
}

std::optional<Key> ScriptedPlatform::pollKey() {
  if (!keyAvailable()) return std::nullopt;
  ScriptedKey next = std::move(keys_.front());
  keys_.pop_front();
  // The entry is already off the queue, so a caller that catches this goes on with the next key.
  if (next.failure) throw std::runtime_error(*next.failure);
  const Key key = next.key;
  idle_ = {};
  // Stores what was on screen when the key was taken, or an empty Screen if nothing had been
  // presented, so that recorded frames and delivered keys stay in step.
  if (recordFrames_) framesAtKeys_.push_back(lastFrame_.value_or(Screen{}));
  return key;
}

bool ScriptedPlatform::waitForKey(std::chrono::milliseconds timeout) {
  if (keyAvailable()) return true;
  const auto deadline = now_ + timeout;
  // With now_ at 100 ms and a timeout of 50 ms, a key due at 130 moves the clock to 130 and gives
  // true; one due at 180 leaves it at 150 and gives false.
  if (!keys_.empty() && keys_.front().availableAt <= deadline) {
    now_ = keys_.front().availableAt;
    return true;
  }
  now_ = deadline;
  noteIdle(timeout);
  return false;
}

Key ScriptedPlatform::readKey() {
  if (keys_.empty()) throw ScriptExhausted{"the program read a key the script never typed"};
  // Jumps to the key's time but never back, after which pollKey has a key due and its result can
  // be dereferenced.
  now_ = std::max(now_, keys_.front().availableAt);
  return *pollKey();
}

// Drops just the keys already due; those timed for later stay queued.
void ScriptedPlatform::discardPendingKeys() {
  ++discardCount_;
  while (keyAvailable()) keys_.pop_front();
}

void ScriptedPlatform::ringBell() {
  sounds_.push_back({SoundEvent::Kind::Bell, now_, 0, {}});
  if (recordFrames_) framesAtSounds_.push_back(lastFrame_.value_or(Screen{}));
}

void ScriptedPlatform::sleepFor(std::chrono::nanoseconds duration) {
  // Sleeping does not count towards the idle limit, and a negative duration must not turn the
  // clock back.
  if (duration > std::chrono::nanoseconds::zero()) now_ += duration;
}

TimeOfDay ScriptedPlatform::timeOfDay() {
  if (!runningFrom_) return timeOfDay_;
  using Hundredths = std::chrono::duration<long long, std::centi>;
  using std::chrono::hours, std::chrono::minutes, std::chrono::seconds;
  const Hundredths start = hours(runningFrom_->hours) + minutes(runningFrom_->minutes) +
                           seconds(runningFrom_->seconds) + Hundredths(runningFrom_->hundredths);
  // The remainder wraps at midnight: a start of 23:59:59.50 reads 00:00:00.50 after one second.
  const Hundredths sinceMidnight =
      (start + std::chrono::duration_cast<Hundredths>(now_)) % std::chrono::days(1);
  const std::chrono::hh_mm_ss<Hundredths> time(sinceMidnight);
  return TimeOfDay{static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                   static_cast<int>(time.seconds().count()),
                   static_cast<int>(time.subseconds().count())};
}

void ScriptedPlatform::play(int hertz, std::chrono::nanoseconds duration) {
  // Recording a tone does not move now_, so tones played in a row share a start time unless the
  // program sleeps between them.
  sounds_.push_back({SoundEvent::Kind::Tone, now_, hertz, duration});
  if (recordFrames_) framesAtSounds_.push_back(lastFrame_.value_or(Screen{}));
}

}  // namespace lexibox
