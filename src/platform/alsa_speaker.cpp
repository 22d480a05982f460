// SPDX-License-Identifier: MIT
#include "platform/alsa_speaker.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/alsa_library.h"
#include "platform/square_wave.h"
#include "posix/ending_signals.h"

namespace lexibox {
namespace {

constexpr unsigned LATENCY_MICROSECONDS = 50000;
constexpr long CHUNK_FRAMES = 1024;

// ALSA reports its failures on stderr, which is the terminal the program
// draws on; the speaker handles failures itself and shows none of them.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Opens the default playback device for 16-bit mono; nullptr where there is none.
snd_pcm_t* openDevice(const AlsaLibrary& alsa) {
  alsa.setErrorHandler(ignoreAlsaMessage);
  snd_pcm_t* pcm = nullptr;
  if (alsa.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  if (alsa.setParams(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                     SquareWave::SAMPLE_RATE, 1, LATENCY_MICROSECONDS) < 0) {
    alsa.close(pcm);
    return nullptr;
  }
  return pcm;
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
  const long frames = SquareWave::framesFor(duration);
  const SquareWave wave(hertz);
  // A drained device is left stopped; it must be prepared for the next tone.
  if (alsa.prepare(pcm) < 0) return false;
  std::vector<std::int16_t> samples;
  for (long first = 0; first < frames; first += CHUNK_FRAMES) {
    samples.resize(static_cast<std::size_t>(std::min(CHUNK_FRAMES, frames - first)));
    wave.fill(samples, first);
    if (!writeAll(alsa, pcm, samples)) return false;
  }
  alsa.drain(pcm);
  return true;
}

// The signals meant for the program as a whole. The sound thread holds them
// back, so that each reaches the main thread: the terminal's restore, the
// resize wake-up, job control, and a save that holds the ending signals until
// the list file is in place all rely on it. The fault signals are never held
// back: a blocked fault kills the process without running its handler.
sigset_t programSignals() {
  sigset_t signals = asynchronousEndingSignals().asSet();
  for (const int signal : {SIGWINCH, SIGTSTP, SIGCONT}) sigaddset(&signals, signal);
  return signals;
}

// Starts `body` on a thread with the program's signals held back; the new
// thread takes the mask in force while it is created.
template <typename Body>
std::thread startWithoutProgramSignals(Body body) {
  const sigset_t blocked = programSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  std::thread thread(std::move(body));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

struct Tone {
  int hertz;                          // frequency of the square wave
  std::chrono::nanoseconds duration;  // length of the sound
};

}  // namespace

struct AlsaSpeaker::Shared {
  std::mutex mutex;
  std::condition_variable wake;      // a tone or the end for the sound thread
  std::condition_variable finished;  // the sound thread is done
  std::deque<Tone> queue;            // tones not yet played, guarded by mutex
  bool stopping = false;             // no more tones will come; guarded by mutex
  bool done = false;                 // the sound thread has closed the device; guarded by mutex

  // Waits for the next tone; nothing once stopping with an empty queue.
  std::optional<Tone> takeTone() {
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return stopping || !queue.empty(); });
    if (queue.empty()) return std::nullopt;
    const Tone tone = queue.front();
    queue.pop_front();
    return tone;
  }

  // The background thread: plays tones off the queue until told to stop.
  void run() {
    std::optional<AlsaLibrary> alsa;
    snd_pcm_t* pcm = nullptr;
    bool unavailable = false;  // loading or opening failed once: silent from then on
    while (const std::optional<Tone> tone = takeTone()) {
      if (pcm == nullptr && !unavailable) {
        alsa = AlsaLibrary::load();
        pcm = alsa ? openDevice(*alsa) : nullptr;
        unavailable = pcm == nullptr;
      }
      if (pcm != nullptr && !playTone(*alsa, pcm, tone->hertz, tone->duration)) {
        alsa->close(pcm);
        pcm = nullptr;
        unavailable = true;
      }
    }
    if (pcm != nullptr) alsa->close(pcm);
    std::lock_guard lock(mutex);
    done = true;
    finished.notify_all();
  }
};

AlsaSpeaker::AlsaSpeaker() : shared_(std::make_shared<Shared>()) {}

AlsaSpeaker::~AlsaSpeaker() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  shared_->wake.notify_one();
  if (shared_->finished.wait_for(lock, LAST_DRAIN, [this] { return shared_->done; })) {
    lock.unlock();
    thread_.join();
    return;
  }
  // A device that takes no more samples (or never opened) holds the thread;
  // the state it uses stays alive through its own share of it.
  shared_->queue.clear();
  lock.unlock();
  thread_.detach();
}

void AlsaSpeaker::play(int hertz, std::chrono::nanoseconds duration) {
  // The thread (and its stack) is started by the first tone, so that a run
  // that sounds none never pays for it, and start-up never waits for it.
  if (!thread_.joinable()) {
    thread_ = startWithoutProgramSignals([shared = shared_] { shared->run(); });
  }
  {
    std::lock_guard lock(shared_->mutex);
    shared_->queue.push_back({hertz, duration});
  }
  shared_->wake.notify_one();
}

}  // namespace lexibox
