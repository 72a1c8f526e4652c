#pragma once
// What a benchmark counts of the speaker through its hooks: the wave's
// totals at the latest callback, the slowest callback, device reopenings and
// edges dropped while the ring was full. Read it while the speaker runs or
// after it is gone.

#include <atomic>
#include <cstdint>
#include <utility>

#include "host/sdl/sdl_speaker.hpp"

namespace bench {

struct SpeakerTally {
  std::atomic<std::int64_t> frames{0};
  std::atomic<int> late_edges{0};
  std::atomic<int> resyncs{0};
  std::atomic<int> drift_steps{0};
  std::atomic<std::int64_t> longest_callback_us{0};
  std::atomic<int> reopenings{0};
  std::atomic<int> dropped_edges{0};

  // Installs the hooks on `speaker`, before its first sound.
  void Watch(host::SdlSpeaker& speaker) {
    host::SdlSpeaker::Hooks hooks;
    hooks.callback = [this](const host::SdlSpeaker::CallbackRecord& r) {
      frames = r.frames;
      late_edges = r.late_edges;
      resyncs = r.resyncs;
      drift_steps = r.drift_steps;
      if (r.took_us > longest_callback_us) longest_callback_us = r.took_us;
    };
    hooks.reopened = [this] { ++reopenings; };
    hooks.edge_dropped = [this] { ++dropped_edges; };
    speaker.SetHooks(std::move(hooks));
  }
};

}  // namespace bench
