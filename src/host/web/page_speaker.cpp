/*
 * Produces the speaker's sound as float samples for the page. Until Start creates the wave, tone
 * changes are dropped and Render gives silence, but a volume set early is kept and applied at
 * Start. Render returns a buffer of this object, which the next call overwrites.
 */
#include "host/web/page_speaker.hpp"

#include <algorithm>

namespace host::web {

void PageSpeaker::Start() {
  common::SquareWave::Options options;
  options.latency_ms = kPageLatencyMs;
  // Full scale; the volume's gain brings it down, as in the window.
  options.amplitude = 32767;
  wave_.emplace(options);
  wave_->SetGain(gain_);
}

void PageSpeaker::SetVolume(int volume) {
  gain_ = common::VolumeGain(volume);
  if (wave_) wave_->SetGain(gain_);
}

void PageSpeaker::AddEdge(std::int64_t at_ms, base::SpeakerTone tone) {
  if (wave_) wave_->AddEdge(at_ms, tone);
}

const float* PageSpeaker::Render(int frames, std::int64_t now_us) {
  const auto count = static_cast<std::size_t>(frames > 0 ? frames : 0);
  samples_.resize(count);
  levels_.resize(count);
  if (!wave_) {
    std::fill(levels_.begin(), levels_.end(), 0.0f);
    return levels_.data();
  }
  wave_->Render(samples_.data(), frames, now_us);
  // Dividing by 32768 brings the full amplitude of 32767 to just under 1.0.
  for (std::size_t i = 0; i < count; ++i) levels_[i] = static_cast<float>(samples_[i]) / 32768.0f;
  return levels_.data();
}

}  // namespace host::web
