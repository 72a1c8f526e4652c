#pragma once
// The PC speaker on the default SDL audio device: 48 kHz mono, 30 ms buffers,
// a band-limited square wave whose edges land at their program time plus a
// fixed latency. Without an audio device it stays silent, with the same timing.
// Nothing of the audio stack is loaded before the first sound.
// Independent of the window: it works in a terminal-only run too. The device
// is closed after a second of silence and opened again by the next edge, so
// that a silent speaker costs no wake-ups.

#include <cstdint>
#include <functional>
#include <memory>

#include "host/native/native_parts.hpp"

namespace host {

class SdlSpeaker : public Speaker {
 public:
  SdlSpeaker();
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Tone(std::int64_t at_ms, base::SpeakerTone tone) override;
  void DropUnplayed() override;

  // 0..100 (common/volume.hpp); kDefaultVolume until set. Any thread, any time.
  void SetVolume(int volume);

  // SDL's audio starts on a thread of the speaker's own at the first sound,
  // never on the program's thread. Start starts it now and waits until the
  // first device opened or failed to: whether it opened.
  bool Start();

  // For measuring: what one audio callback did. The wave's counts are
  // totals so far; `took_us` is how long this call took.
  struct CallbackRecord {
    std::int64_t frames = 0;  // samples played so far
    int late_edges = 0;       // edges that came after their sample was due
    int resyncs = 0;          // times the latency was reset after a large drift
    int drift_steps = 0;      // small drift corrections, one per silence at most
    std::int64_t took_us = 0;
  };
  struct Hooks {
    std::function<void(const CallbackRecord&)> callback;  // SDL's audio thread, every buffer
    std::function<void()> reopened;      // a sound opened the device again after a silence
    std::function<void()> edge_dropped;  // an edge dropped while the device took no samples
  };
  // Set before the first Start or Tone. Only a benchmark sets them.
  void SetHooks(Hooks hooks);

 private:
  void StartLocked();  // the control lock held
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
