#pragma once
// The PC speaker in the page: the shared band-limited square wave, rendered on
// request of the page's audio callback. Browsers start audio only after a key
// or a click; until then, and while the page has its audio suspended after a
// long silence, edges are dropped and the timing runs silent.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/common/square_wave.hpp"
#include "host/common/volume.hpp"

namespace host::web {

class PageSpeaker {
 public:
  PageSpeaker() : gain_(common::VolumeGain(common::kDefaultVolume)) {}
  // The page's audio runs from now on (again): a fresh wave, mapped onto the
  // audio clock at its first callback.
  void Start();
  bool running() const { return wave_.has_value(); }
  void AddEdge(std::int64_t at_ms, base::SpeakerTone tone);
  // `frames` samples from -1 to 1 for an audio callback made at `now_us` on
  // the program's clock; valid until the next call.
  const float* Render(int frames, std::int64_t now_us);
  bool Silent() const { return !wave_ || wave_->Silent(); }
  // The player's volume (0..100), with the window's gain; kept across starts.
  void SetVolume(int volume);

 private:
  std::optional<common::SquareWave> wave_;
  double gain_;
  std::vector<std::int16_t> samples_;
  std::vector<float> levels_;
};

// The latency between an edge's program time and its sample: the page's audio
// callback comes every 21 ms from the same thread as the program, so an edge
// may wait that long and a little more before it is rendered.
inline constexpr int kPageLatencyMs = 60;

}  // namespace host::web
