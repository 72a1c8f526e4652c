#pragma once
// The PC speaker on the default SDL audio device: 48 kHz mono, 10 ms buffers,
// a band-limited square wave whose edges land at their program time plus a
// fixed latency. Without an audio device it stays silent, with the same timing.
// Independent of the window: it works in a terminal-only run too.

#include <cstdint>
#include <memory>

#include "host/native/native_parts.hpp"

namespace host {

class SdlSpeaker : public Speaker {
 public:
  SdlSpeaker();
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Tone(std::int64_t at_ms, int frequency_hz) override;

  // Whether an audio device was opened.
  bool HasDevice() const;

  struct Stats {
    std::int64_t frames = 0;  // samples played so far
    int late_edges = 0;       // edges that came after their sample was due
    int resyncs = 0;          // times the latency was reset after a large drift
    int drift_steps = 0;      // small drift corrections, one per silence at most
  };
  Stats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
