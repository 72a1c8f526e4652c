#include "host/common/square_wave.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::common {
namespace {

// Pitches from here up are not heard; they are played as silence rather than
// as the aliases a sampled square wave would give.
constexpr double kHighestPitchHz = 20000;

// Two-sample polynomial band-limited step (PolyBLEP): what a unit step at
// fractional distance u from a sample adds to it, for the sample at or after
// the step (u in [0, 1)) and for the one before it (u in (-1, 0)).
double BlepAfter(double u) {
  return -0.5 * (1 - u) * (1 - u);
}
double BlepBefore(double u) {
  return 0.5 * (1 + u) * (1 + u);
}

}  // namespace

SquareWave::SquareWave(Options options) : options_(options) {}

bool SquareWave::AddEdge(std::int64_t at_ms, base::SpeakerTone tone) {
  return edges_.TryPush({at_ms, tone});
}

void SquareWave::Restart() {
  anchored_ = false;
  offsets_seen_ = 0;
}

std::int64_t SquareWave::FrameOfMs(std::int64_t at_ms) const {
  return (at_ms + options_.latency_ms) * kFramesPerMs + anchor_offset_;
}

void SquareWave::Anchor() {
  anchor_offset_ = offset_now_;
  anchored_ = true;
}

void SquareWave::ApplyEdge(double pitch, std::int64_t k, double& correction) {
  const bool audible = pitch > 0 && pitch < kHighestPitchHz;
  if (!audible) {
    // The step down to silence lies exactly on sample k.
    correction += -level_ * BlepAfter(0);
    level_ = 0;
    return;
  }
  const double half_period = kSampleRateHz / (2 * pitch);
  if (level_ == 0) {
    stepped_in_this_silence_ = false;  // a sound: the next silence may step again
    level_ = options_.amplitude;
    correction += level_ * BlepAfter(0);
    next_flip_ = static_cast<double>(k) + half_period;
  } else {
    // A new pitch takes effect at the edge itself: the half-cycle in progress
    // keeps its phase and finishes at the new pace.
    next_flip_ =
        static_cast<double>(k) + (next_flip_ - static_cast<double>(k)) * half_period / half_period_;
  }
  half_period_ = half_period;
}

void SquareWave::Render(std::int16_t* out, int frames, std::int64_t now_us) {
  // Where the sample count stands against the program clock at this call.
  recent_offsets_[static_cast<std::size_t>(offsets_seen_++ % 8)] =
      frame_ - (now_us * kFramesPerMs + 500) / 1000;
  const int known = std::min(offsets_seen_, 8);
  offset_now_ = *std::max_element(recent_offsets_.begin(), recent_offsets_.begin() + known);

  if (!anchored_) {
    Anchor();
  } else if (Silent()) {
    // The drift is taken out only between sounds, so every sound keeps its
    // exact length; a little at a time, so that pauses keep theirs nearly.
    const std::int64_t drift = anchor_offset_ - offset_now_;
    const std::int64_t deadband = std::int64_t{options_.drift_deadband_us} * kFramesPerMs / 1000;
    const std::int64_t step = std::int64_t{options_.drift_step_us} * kFramesPerMs / 1000;
    if (drift > std::int64_t{options_.drift_late_ms} * kFramesPerMs ||
        drift < -std::int64_t{options_.drift_early_ms} * kFramesPerMs) {
      Anchor();
      ++resyncs_;
      stepped_in_this_silence_ = true;
    } else if (!stepped_in_this_silence_ && (drift > deadband || drift < -deadband)) {
      anchor_offset_ -= std::clamp(drift, -step, step);
      ++drift_steps_;
      stepped_in_this_silence_ = true;
    }
  }
  // A sound that begins after its first sample was due starts now instead,
  // and keeps the spacing of its edges.
  const Edge* first = edges_.Front();
  if (level_ == 0 && first != nullptr && FrameOfMs(first->at_ms) < frame_) {
    anchor_offset_ += frame_ - FrameOfMs(first->at_ms);
    ++resyncs_;
  }

  if (level_ == 0 && (first == nullptr || FrameOfMs(first->at_ms) >= frame_ + frames)) {
    std::memset(out, 0, sizeof(std::int16_t) * static_cast<std::size_t>(frames));
    frame_ += frames;
    return;
  }

  const double gain = gain_.load(std::memory_order_relaxed);
  for (int i = 0; i < frames; ++i, ++frame_) {
    const std::int64_t k = frame_;
    const double sample_time = static_cast<double>(k);
    double correction = 0;
    // Level changes of the oscillator since the last sample, up to this one.
    while (level_ != 0 && next_flip_ <= sample_time) {
      correction += -2 * level_ * BlepAfter(sample_time - next_flip_);
      level_ = -level_;
      next_flip_ += half_period_;
    }
    // Tone edges due at this sample.
    while (const Edge* edge = edges_.Front()) {
      const std::int64_t due = FrameOfMs(edge->at_ms);
      if (due > k) break;
      if (due < k) ++late_edges_;
      ApplyEdge(edge->tone.pitch_hz(), k, correction);
      edges_.Pop();
    }
    double value = level_ + correction;
    // Level changes before the next sample reach back into this one.
    if (level_ != 0) {
      double level = level_;
      for (double flip = next_flip_; flip < sample_time + 1; flip += half_period_) {
        value += -2 * level * BlepBefore(sample_time - flip);
        level = -level;
      }
    }
    out[i] = static_cast<std::int16_t>(std::clamp(std::lround(value * gain), -32767L, 32767L));
  }
}

}  // namespace host::common
