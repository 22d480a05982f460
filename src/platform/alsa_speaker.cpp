#include "platform/alsa_speaker.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/alsa_library.h"

namespace lexibox {
namespace {

constexpr unsigned SAMPLE_RATE = 44100;
constexpr unsigned LATENCY_MICROSECONDS = 50000;
constexpr std::int16_t AMPLITUDE = 8000;
constexpr long CHUNK_FRAMES = 1024;

// ALSA reports its failures on stderr, which is the terminal the program
// draws on; the speaker handles failures itself and shows none of them.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Opens the default playback device for 16-bit mono; nullptr where there is none.
snd_pcm_t* openDevice(const AlsaLibrary& alsa) {
  alsa.setErrorHandler(ignoreAlsaMessage);
  snd_pcm_t* pcm = nullptr;
  if (alsa.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  if (alsa.setParams(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SAMPLE_RATE, 1,
                     LATENCY_MICROSECONDS) < 0) {
    alsa.close(pcm);
    return nullptr;
  }
  return pcm;
}

// Fills `samples` with the square wave from frame `first` on: high for the
// first half of each period, low for the second.
void fillSquareWave(std::vector<std::int16_t>& samples, long first, int hertz) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto frame = static_cast<long long>(first) + static_cast<long long>(i);
    const bool high = (frame * 2 * hertz / SAMPLE_RATE) % 2 == 0;
    samples[i] = high ? AMPLITUDE : static_cast<std::int16_t>(-AMPLITUDE);
  }
}

// Writes `samples` fully, recovering from underruns; false when the device failed.
bool writeAll(const AlsaLibrary& alsa, snd_pcm_t* pcm, const std::vector<std::int16_t>& samples) {
  std::size_t done = 0;
  while (done < samples.size()) {
    auto written = alsa.writei(pcm, samples.data() + done, samples.size() - done);
    if (written < 0) {
      if (alsa.recover(pcm, static_cast<int>(written), 1) < 0) return false;
      continue;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Plays one tone to its end; false when the device failed.
bool playTone(const AlsaLibrary& alsa, snd_pcm_t* pcm, int hertz,
              std::chrono::nanoseconds duration) {
  const double seconds = std::chrono::duration<double>(duration).count();
  const long frames = std::lround(seconds * SAMPLE_RATE);
  // A drained device is left stopped; it must be prepared for the next tone.
  if (alsa.prepare(pcm) < 0) return false;
  std::vector<std::int16_t> samples;
  for (long first = 0; first < frames; first += CHUNK_FRAMES) {
    samples.resize(static_cast<std::size_t>(std::min(CHUNK_FRAMES, frames - first)));
    fillSquareWave(samples, first, hertz);
    if (!writeAll(alsa, pcm, samples)) return false;
  }
  alsa.drain(pcm);
  return true;
}

// Starts `body` on a thread that never takes the signals that end the program
// from outside: they go to the main thread, which holds them back during a
// save until the list file is in place.
template <typename Body>
std::thread startWithoutEndingSignals(Body body) {
  sigset_t ending;
  sigset_t previous;
  sigemptyset(&ending);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &previous);
  std::thread thread(std::move(body));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

}  // namespace

AlsaSpeaker::AlsaSpeaker() : thread_(startWithoutEndingSignals([this] { run(); })) {}

AlsaSpeaker::~AlsaSpeaker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void AlsaSpeaker::play(int hertz, std::chrono::nanoseconds duration) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({hertz, duration});
  }
  wake_.notify_one();
}

bool AlsaSpeaker::takeTone(Tone& tone) {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
  if (queue_.empty()) return false;
  tone = queue_.front();
  queue_.pop_front();
  return true;
}

void AlsaSpeaker::run() {
  std::optional<AlsaLibrary> alsa;
  snd_pcm_t* pcm = nullptr;
  bool unavailable = false;  // loading or opening failed once: silent from then on
  Tone tone{};
  while (takeTone(tone)) {
    if (pcm == nullptr && !unavailable) {
      alsa = AlsaLibrary::load();
      pcm = alsa ? openDevice(*alsa) : nullptr;
      unavailable = pcm == nullptr;
    }
    if (pcm != nullptr && !playTone(*alsa, pcm, tone.hertz, tone.duration)) {
      alsa->close(pcm);
      pcm = nullptr;
      unavailable = true;
    }
  }
  if (pcm != nullptr) alsa->close(pcm);
}

}  // namespace lexibox
