#include "host/sdl/sdl_speaker.hpp"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "host/common/square_wave.hpp"
#include "host/sdl/sdl_init.hpp"

namespace host {
namespace {

constexpr int kBufferFrames = 480;  // 10 ms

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

struct SdlSpeaker::Impl {
  SDL_AudioDeviceID device = 0;
  std::mutex mutex;
  struct Edge {
    std::int64_t at_ms;
    int frequency_hz;
  };
  std::vector<Edge> incoming;  // guarded by mutex
  common::SquareWave wave;     // the audio thread's only
  std::atomic<std::int64_t> frames{0};
  std::atomic<int> late_edges{0};
  std::atomic<int> resyncs{0};
  std::atomic<int> drift_steps{0};
  std::atomic<bool> sounding{false};  // a tone is on or edges are still to play

  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Impl*>(user);
    const std::int64_t now_us = MonotonicNowUs();
    {
      std::lock_guard lock(self->mutex);
      for (const Edge& edge : self->incoming) self->wave.AddEdge(edge.at_ms, edge.frequency_hz);
      self->incoming.clear();
    }
    self->wave.Render(reinterpret_cast<std::int16_t*>(stream), bytes / 2, now_us);
    self->frames = self->wave.frames_rendered();
    self->late_edges = self->wave.late_edges();
    self->resyncs = self->wave.resyncs();
    self->drift_steps = self->wave.drift_steps();
    self->sounding = !self->wave.Silent();
  }
};

SdlSpeaker::SdlSpeaker() : impl_(std::make_unique<Impl>()) {
  SilenceAlsaErrors();
  if (!sdl::AcquireSdl(SDL_INIT_AUDIO)) return;
  SDL_AudioSpec want{};
  want.freq = common::kSampleRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants, and the
  // callback always sees 48 kHz mono in 10 ms buffers.
  impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (impl_->device == 0) {
    sdl::ReleaseSdl(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(impl_->device, 0);
}

SdlSpeaker::~SdlSpeaker() {
  if (impl_->device == 0) return;
  // Let the last edges play out (they lie up to one latency ahead).
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < give_up) {
    bool pending = false;
    {
      std::lock_guard lock(impl_->mutex);
      pending = !impl_->incoming.empty();
    }
    if (!pending && !impl_->sounding) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  SDL_CloseAudioDevice(impl_->device);
  sdl::ReleaseSdl(SDL_INIT_AUDIO);
}

void SdlSpeaker::Tone(std::int64_t at_ms, int frequency_hz) {
  if (impl_->device == 0) return;
  std::lock_guard lock(impl_->mutex);
  // A device that went away (unplugged) takes no more edges; keep the last
  // ones only, rather than all of them for as long as the program runs.
  constexpr std::size_t kMostWaiting = 4096;
  if (impl_->incoming.size() >= kMostWaiting)
    impl_->incoming.erase(impl_->incoming.begin(), impl_->incoming.begin() + kMostWaiting / 2);
  impl_->incoming.push_back({at_ms, frequency_hz});
}

bool SdlSpeaker::HasDevice() const {
  return impl_->device != 0;
}

SdlSpeaker::Stats SdlSpeaker::stats() const {
  return {impl_->frames, impl_->late_edges, impl_->resyncs, impl_->drift_steps};
}

}  // namespace host
