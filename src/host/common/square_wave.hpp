#pragma once
// The PC speaker as a stream of samples: a band-limited square wave whose tone
// edges are placed at the sample that matches their program time plus one fixed
// latency. No SDL here: the audio callback hands in the time it was called at.

#include <array>
#include <atomic>
#include <cstdint>

#include "base/speaker_tone.hpp"
#include "host/common/spsc_ring.hpp"

namespace host::common {

inline constexpr int kSampleRateHz = 48000;
inline constexpr int kFramesPerMs = kSampleRateHz / 1000;

class SquareWave {
 public:
  struct Options {
    // Program time of an edge + this = the time its sample is played.
    int latency_ms = 30;
    // The audio clock never runs at exactly the program clock's rate. While the
    // speaker is silent, a drift of more than `drift_deadband_us` is taken back
    // by at most `drift_step_us` (once per silence, so that no pause between
    // two sounds changes by more); a drift beyond `drift_late_ms` (latency
    // grown) or `drift_early_ms` (latency shrunk) resets the mapping at once.
    int drift_deadband_us = 1000;
    int drift_step_us = 500;
    int drift_late_ms = 30;
    int drift_early_ms = 10;
    // Peak level of the band-limited wave before the gain; 5000 of 32767 is
    // a moderate volume.
    int amplitude = 5000;
  };

  SquareWave() : SquareWave(Options{}) {}
  explicit SquareWave(Options options);

  // The most edges that may wait to be played: at the program's fastest, one
  // edge a millisecond, more than a second of sound. A device that plays
  // empties them every buffer.
  static constexpr std::size_t kMostWaitingEdges = 1024;

  // A tone edge at program time `at_ms`: the tone's pitch from then on, or
  // silence. Edges come in order of time. One thread may add edges while
  // another renders: they pass through a lock-free ring. False, and the edge
  // not taken, when kMostWaitingEdges are waiting already.
  bool AddEdge(std::int64_t at_ms, base::SpeakerTone tone);

  // The device starts again after it was closed (the wave being silent): the
  // next Render ties the sample count to the program clock anew.
  void Restart();

  // The volume: every sample of the finished wave times `gain` (0..1), so a
  // gain moves no edge. May be set from any thread; taken at the next Render.
  void SetGain(double gain) { gain_.store(static_cast<float>(gain), std::memory_order_relaxed); }

  // The next `frames` samples. `now_us` is the monotonic time at which the
  // device asked for them: it ties the sample count to the program clock.
  void Render(std::int16_t* out, int frames, std::int64_t now_us);

  // The sample index at which an edge of program time `at_ms` is played, as
  // the mapping stands now (valid after the first Render).
  std::int64_t FrameOfMs(std::int64_t at_ms) const;
  std::int64_t frames_rendered() const { return frame_; }
  // Edges that arrived after their sample had been played, and resets of the
  // mapping (both stay 0 on a healthy device); small drift corrections.
  int late_edges() const { return late_edges_; }
  int resyncs() const { return resyncs_; }
  int drift_steps() const { return drift_steps_; }
  // No tone on and no edge still to play (the rendering thread's view).
  bool Silent() const { return level_ == 0 && edges_.Empty(); }
  // Edges added and not yet played; may be asked from any thread.
  bool EdgesWaiting() const { return !edges_.Empty(); }

 private:
  struct Edge {
    std::int64_t at_ms;
    base::SpeakerTone tone;
  };
  // Maps program time onto the sample count anew, from the current offset.
  void Anchor();
  void ApplyEdge(double pitch_hz, std::int64_t k, double& correction);

  Options options_;
  std::atomic<float> gain_{1.0f};
  SpscRing<Edge, kMostWaitingEdges> edges_;
  std::int64_t frame_ = 0;  // index of the next sample to render
  // Sample index minus program time in samples, measured at each device call;
  // the largest of the last few, so a burst of early calls counts.
  std::array<std::int64_t, 8> recent_offsets_{};
  int offsets_seen_ = 0;
  std::int64_t offset_now_ = 0;
  bool anchored_ = false;
  std::int64_t anchor_offset_ = 0;  // the offset the edges are placed with
  // The wave: 0 when silent, else +-amplitude; the next level change of the
  // oscillator (a fractional sample index) and half a period in samples.
  double level_ = 0;
  double next_flip_ = 0;
  double half_period_ = 0;
  bool stepped_in_this_silence_ = false;
  int late_edges_ = 0;
  int resyncs_ = 0;
  int drift_steps_ = 0;
};

}  // namespace host::common
