// SPDX-License-Identifier: MIT
#include "platform/alsa_speaker.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/alsa_library.h"
#include "support/scratch_directory.h"
#include "support/scripted_platform.h"

namespace lexibox {
namespace {

namespace fs = std::filesystem;

constexpr double FRAMES_PER_SECOND = 44100.0;

// ALSA's default device replaced by a file plugin over the null device, so
// that what the speaker plays lands in a raw file instead of a sound card.
// ALSA reads ALSA_CONFIG_PATH when it first loads its configuration, so the
// variable is set before any speaker of the test exists.
class AlsaSpeakerTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("ALSA_CONFIG_PATH"); }

  void useConfiguration(const std::string& text) {
    const fs::path conf = directory_ / "asound.conf";
    std::ofstream(conf) << text;
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  }
  void useCapture() {
    useConfiguration("pcm.!default { type file; slave.pcm { type null } file \"" +
                     capture_.string() + "\" format \"raw\" }\n");
  }

  // Plays the tones through a console over the scripted clock, then waits for
  // the speaker to finish by destroying it.
  void playThroughConsole(const std::vector<std::pair<int, double>>& tones) {
    auto speaker = std::make_unique<AlsaSpeaker>();
    Console console(Platform{scripted_, scripted_, *speaker});
    for (const auto& [hertz, ticks] : tones) console.tone(hertz, ticks);
    speaker.reset();
  }

  std::vector<std::int16_t> captured() const {
    std::ifstream in(capture_, std::ios::binary);
    EXPECT_TRUE(in) << "nothing was captured at " << capture_;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size() % 2, 0u);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const auto low = static_cast<std::uint8_t>(bytes[2 * i]);
      const auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
      samples[i] = static_cast<std::int16_t>(low | (high << 8));
    }
    return samples;
  }

  static int signChanges(const std::vector<std::int16_t>& samples) {
    int changes = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
    }
    return changes;
  }

  const test_support::ScratchDirectory scratch_{test_support::ScratchDirectory::Entered::No};
  const fs::path directory_ = scratch_.path();
  const fs::path capture_ = directory_ / "played.raw";
  ScriptedPlatform scripted_;
};

TEST_F(AlsaSpeakerTest, LowToneIsAFortyHertzSquareWaveOfAboutOneSecond) {
  useCapture();
  playThroughConsole({{40, 18.2}});
  const auto samples = captured();
  const double seconds = static_cast<double>(samples.size()) / FRAMES_PER_SECOND;
  EXPECT_NEAR(seconds, 1.0, 0.01);
  ASSERT_GT(seconds, 0.0);
  // A square wave changes sign twice per period.
  EXPECT_NEAR(signChanges(samples) / (2 * seconds), 40.0, 1.0);
  for (std::int16_t sample : samples) ASSERT_NE(sample, 0) << "a square wave never rests at 0";
}

TEST_F(AlsaSpeakerTest, KeyClickLastsAboutFiveMilliseconds) {
  useCapture();
  playThroughConsole({{40, 0.1}});
  const double milliseconds = 1000.0 * static_cast<double>(captured().size()) / FRAMES_PER_SECOND;
  // 0.1 tick is 5.5 ms; kept to 1/22 of a tick it becomes 2/22 tick, 5.0 ms.
  EXPECT_GT(milliseconds, 4.5);
  EXPECT_LT(milliseconds, 6.0);
}

TEST_F(AlsaSpeakerTest, HigherToneChangesSignMoreOften) {
  useCapture();
  playThroughConsole({{440, 18.2}});
  const auto samples = captured();
  ASSERT_FALSE(samples.empty());
  const double seconds = static_cast<double>(samples.size()) / FRAMES_PER_SECOND;
  EXPECT_NEAR(signChanges(samples) / (2 * seconds), 440.0, 2.0);
}

TEST_F(AlsaSpeakerTest, SuccessiveTonesShareOneOpeningOfTheDevice) {
  // The plugin starts its file afresh at every opening of the device, so a
  // second opening would leave only the last tone in it.
  useCapture();
  playThroughConsole({{40, 0.1}, {40, 18.2}, {40, 0.1}});
  const double seconds = static_cast<double>(captured().size()) / FRAMES_PER_SECOND;
  EXPECT_NEAR(seconds, 1.0 + 2 * 0.005, 0.01);
}

TEST_F(AlsaSpeakerTest, DeviceIsNotOpenedBeforeTheFirstTone) {
  useCapture();
  { AlsaSpeaker speaker; }
  EXPECT_FALSE(fs::exists(capture_));
}

// The threads of this process, as the kernel counts them.
int threadCount() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
  }
  ADD_FAILURE() << "no thread count in /proc/self/status";
  return -1;
}

TEST_F(AlsaSpeakerTest, SoundThreadStartsAtTheFirstToneAndNotBefore) {
  useCapture();
  const int before = threadCount();
  auto speaker = std::make_unique<AlsaSpeaker>();
  EXPECT_EQ(threadCount(), before) << "a speaker that sounded no tone started a thread";
  Console console(Platform{scripted_, scripted_, *speaker});
  console.tone(40, 0.1);
  EXPECT_EQ(threadCount(), before + 1);
  speaker.reset();
  EXPECT_EQ(threadCount(), before);
}

// Whether libasound is mapped into this process; asks without loading it.
bool soundLibraryLoaded() {
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  dlclose(library);
  return true;
}

TEST_F(AlsaSpeakerTest, SoundLibraryIsLoadedAtTheFirstToneAndNotBefore) {
  // Earlier tests of this process may have loaded the library already, so
  // the checks run in a freshly started copy of the test program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  useCapture();
  const auto checkLoading = [this] {
    const char* fault = nullptr;
    { AlsaSpeaker speaker; }
    if (soundLibraryLoaded()) fault = "loaded by a speaker that sounded no tone";
    if (fault == nullptr) {
      playThroughConsole({{40, 0.1}});
      if (!soundLibraryLoaded()) fault = "still not loaded after a tone";
    }
    // The copy ends here, before its own TearDown.
    fs::remove_all(directory_);
    if (fault != nullptr) std::fputs(fault, stderr);
    std::_Exit(fault == nullptr ? 0 : 1);
  };
  EXPECT_EXIT(checkLoading(), ::testing::ExitedWithCode(0), "");
}

TEST(AlsaLibraryTest, NothingWithoutTheLibraryOrWithoutItsFunctions) {
  // A library that loads but has none of the sound functions must not yield
  // a table with holes in it.
  for (const char* file : {"libnothere-lexibox.so.0", "libm.so.6"}) {
    EXPECT_FALSE(AlsaLibrary::load(file).has_value()) << file;
  }
}

TEST_F(AlsaSpeakerTest, WithoutADeviceTonesAreSilentAndAlsaStaysQuiet) {
  // A slave that does not exist: ALSA fails the opening and reports it on stderr.
  useConfiguration("pcm.!default { type plug; slave.pcm \"nothere\" }\n");
  ::testing::internal::CaptureStderr();
  playThroughConsole({{40, 18.2}, {40, 0.1}});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace lexibox
