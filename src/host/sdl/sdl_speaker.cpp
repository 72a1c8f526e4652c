#include "host/sdl/sdl_speaker.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "host/common/square_wave.hpp"
#include "host/common/volume.hpp"
#include "host/posix/posix_clock.hpp"
#include "host/sdl/sdl_init.hpp"

namespace host {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

// 30 ms buffers: the audio thread wakes 33 times a second while the device is
// open. An edge is played this long after its program time: one buffer and
// 20 ms of room for the program's thread to be late. Sound lags the picture by
// about 40 ms, well inside what is heard as together. A build with a sanitizer
// runs the program's thread several times slower, and on a busy machine it
// wakes from a pause late by more than 20 ms: there it has 100 ms of room (as
// much as the program's clock waits before it gives up catching up). The
// latency moves every sound by the same time: no tone's length or spacing
// depends on it.
constexpr int kBufferFrames = 1440;
constexpr int kLateRoomMs = kSanitizedBuild ? 100 : 20;
constexpr int kLatencyMs = kBufferFrames / common::kFramesPerMs + kLateRoomMs;
// How long the speaker stays silent before its device is closed: longer than
// the pauses inside a tune or between two reel ticks at the usual speeds, so
// that a sound's timing stays on one device clock.
constexpr std::int64_t kCloseAfterSilenceMs = 1000;
// How soon a device still playing at its closing time is looked at again.
constexpr std::int64_t kRecheckMs = 100;

common::SquareWave::Options WaveOptions() {
  common::SquareWave::Options options;
  options.latency_ms = kLatencyMs;
  // Full scale; the volume's gain brings it down (common/volume.hpp).
  options.amplitude = 32767;
  return options;
}

struct Edge {
  std::int64_t at_ms;
  base::SpeakerTone tone;
};

std::int64_t MonotonicNowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a missing sound card on standard error line by line, which
// would land in the middle of the terminal's screen. SDL loads libasound by
// name; loading it first and giving it a silent error handler keeps it quiet.
// SDL still learns of the failure and the program goes on without sound.
void SilenceAlsaErrors() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&IgnoreAlsaError);
  // The library stays loaded (SDL uses the same copy), so its handler stays.
}

}  // namespace

// The callback runs on SDL's audio thread and must never wait: it takes the
// edges from the wave's lock-free ring and publishes what it did in atomics.
// The device is open only while there is something to play: SDL's audio
// thread wakes at every buffer even while a device is paused, so a silent
// speaker closes its device and opens it again at the next edge. A device
// thread of the speaker's own opens and closes it, so that neither the
// callback nor the program's thread ever waits for SDL; `control` guards
// what they tell each other and is never held across an SDL call.
struct SdlSpeaker::Impl {
  // --- the callback's ---
  common::SquareWave wave{WaveOptions()};  // its edge ring is filled by the program's thread
  std::atomic<bool> sounding{false};       // a tone is on or edges are still to play
  Hooks hooks;                             // set before any thread of the speaker runs

  // --- under control ---
  std::mutex control;
  std::condition_variable control_changed;
  bool open = false;         // the device is open or being opened
  bool open_wanted = false;  // an edge came while it was closed
  std::int64_t close_at_ms = 0;
  bool tone_on = false;  // the last edge started or changed a tone
  bool stopping = false;
  bool drop_unplayed = false;  // the end is not to wait for the last edges
  std::optional<Edge> held;    // the newest edge that found the ring full

  // Nothing of the audio stack is touched before the first sound: a run
  // that makes none (--version, /h, /d) never loads or connects to it.
  bool started = false;     // the device thread was started
  bool start_done = false;  // it has tried to open the device the first time
  bool usable = false;      // and that opened it

  // --- the device thread's (and the destructor's) ---
  SDL_AudioDeviceID device = 0;
  bool sdl_acquired = false;
  std::thread device_thread;

  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Impl*>(user);
    const std::int64_t now_us = MonotonicNowUs();
    self->wave.Render(reinterpret_cast<std::int16_t*>(stream), bytes / 2, now_us);
    self->sounding.store(!self->wave.Silent(), std::memory_order_release);
    if (!self->hooks.callback) return;
    const common::SquareWave& wave = self->wave;
    self->hooks.callback({wave.frames_rendered(), wave.late_edges(), wave.resyncs(),
                          wave.drift_steps(), MonotonicNowUs() - now_us});
  }

  // Opens the device and starts it. The wave is silent and no callback runs,
  // so it may be restarted here.
  bool Open() {
    SDL_AudioSpec want{};
    want.freq = common::kSampleRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &Impl::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device wants, and the
    // callback always sees 48 kHz mono in whole buffers.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return false;
    wave.Restart();
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  void Close() {
    SDL_CloseAudioDevice(device);
    device = 0;
  }

  // The device thread: opens the device when an edge comes while it is
  // closed, and closes it once the speaker has been silent for a while. It
  // sleeps in between; only an edge for a closed device wakes it.
  void RunDevice() {
    SilenceAlsaErrors();
    sdl_acquired = sdl::AcquireSdl(SDL_INIT_AUDIO);
    const bool opened_first = sdl_acquired && Open();
    std::unique_lock lock(control);
    start_done = true;
    usable = opened_first;
    control_changed.notify_all();
    if (!usable) return;
    open = true;
    open_wanted = false;
    // Closed again after a while unless the program makes a sound.
    close_at_ms = std::max(close_at_ms, MonotonicNowMs() + kCloseAfterSilenceMs);
    while (!stopping) {
      if (!open) {
        if (!open_wanted) {
          control_changed.wait(lock);
          continue;
        }
        open_wanted = false;
        open = true;
        lock.unlock();
        const bool opened = Open();
        lock.lock();
        // A device that went away (unplugged) is tried again at the next edge.
        open = opened;
        if (opened && hooks.reopened) hooks.reopened();
        continue;
      }
      const std::int64_t now = MonotonicNowMs();
      if (now < close_at_ms) {
        control_changed.wait_for(lock, std::chrono::milliseconds(close_at_ms - now));
        continue;
      }
      if (tone_on) {
        // A tone held on: look again after the same time.
        close_at_ms = now + kCloseAfterSilenceMs;
        continue;
      }
      if (sounding.load(std::memory_order_acquire)) {
        // The device is behind: look again shortly.
        close_at_ms = now + kRecheckMs;
        continue;
      }
      open = false;
      lock.unlock();
      Close();
      lock.lock();
    }
  }

  // Program's thread, control held.
  void Send(const Edge& edge) {
    if (held && wave.AddEdge(held->at_ms, held->tone)) held.reset();
    if (!held && wave.AddEdge(edge.at_ms, edge.tone)) return;
    // The device has stopped taking samples: rather than block, keep the
    // newest state only, to be sent once there is room.
    if (held && hooks.edge_dropped) hooks.edge_dropped();
    held = edge;
  }
};

SdlSpeaker::SdlSpeaker() : impl_(std::make_unique<Impl>()) {
  SetVolume(common::kDefaultVolume);
}

void SdlSpeaker::StartLocked() {
  Impl& s = *impl_;
  if (s.started) return;
  s.started = true;
  s.device_thread = std::thread(&Impl::RunDevice, impl_.get());
}

bool SdlSpeaker::Start() {
  std::unique_lock lock(impl_->control);
  StartLocked();
  impl_->control_changed.wait(lock, [this] { return impl_->start_done; });
  return impl_->usable;
}

SdlSpeaker::~SdlSpeaker() {
  if (!impl_->started) return;
  // Let the last edges play out (they lie up to one latency ahead), also on a
  // device that is still being opened for them.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < give_up) {
    {
      std::lock_guard lock(impl_->control);
      if (impl_->start_done && !impl_->usable) break;  // no device came
      if (impl_->drop_unplayed) break;
      const bool to_play = impl_->open_wanted || impl_->sounding || impl_->wave.EdgesWaiting();
      if (!impl_->open && !impl_->open_wanted) break;
      if (!to_play) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  {
    std::lock_guard lock(impl_->control);
    impl_->stopping = true;
    impl_->control_changed.notify_all();
  }
  impl_->device_thread.join();
  if (impl_->device != 0 && impl_->drop_unplayed) {
    // Closing a device waits for SDL's audio thread to finish its buffer,
    // 60-85 ms: an end asked for from outside does not wait for that. Paused,
    // the device calls back no more; the process's end closes it.
    SDL_PauseAudioDevice(impl_->device, 1);
    return;
  }
  if (impl_->device != 0) impl_->Close();
  if (impl_->sdl_acquired) sdl::ReleaseSdl(SDL_INIT_AUDIO);
}

void SdlSpeaker::SetVolume(int volume) {
  impl_->wave.SetGain(common::VolumeGain(volume));
}

void SdlSpeaker::Tone(std::int64_t at_ms, base::SpeakerTone tone) {
  Impl& s = *impl_;
  std::lock_guard lock(s.control);
  if (s.start_done && !s.usable) return;  // no device: silent, with the same timing
  if (!s.started && !tone.sounding()) return;
  StartLocked();
  // The edge goes in first: a device that opens plays it from its first call.
  s.Send({at_ms, tone});
  s.tone_on = tone.sounding();
  // The device thread sleeps until the closing time set before, finds this
  // later one and sleeps again: it is woken only to open the device.
  s.close_at_ms = at_ms + kLatencyMs + kCloseAfterSilenceMs;
  if (!s.open && !s.open_wanted) {
    s.open_wanted = true;
    s.control_changed.notify_one();
  }
}

void SdlSpeaker::DropUnplayed() {
  std::lock_guard lock(impl_->control);
  impl_->drop_unplayed = true;
}

void SdlSpeaker::SetHooks(Hooks hooks) {
  impl_->hooks = std::move(hooks);
}

}  // namespace host
