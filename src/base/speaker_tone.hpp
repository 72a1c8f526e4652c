#pragma once
// A tone as the PC's speaker sounds it. The speaker follows channel 2 of the
// 8253 timer, which divides its 1,193,180 Hz clock by a whole 16-bit count:
// asked for a frequency, the PC loads the count 1193180 / frequency (rounded
// down, kept within 1..65535) and plays the clock divided by that count, which
// is seldom the frequency asked for (440 Hz sounds at 440.1 Hz).

#include <algorithm>

namespace base {

inline constexpr int kTimerClockHz = 1193180;

class SpeakerTone {
 public:
  // Silence.
  constexpr SpeakerTone() = default;
  // The tone for `frequency_hz` as the program asks for it; 0 (or less) is
  // silence. Not explicit: a frequency stands for the tone the PC makes of it.
  constexpr SpeakerTone(int frequency_hz)  // NOLINT(google-explicit-constructor)
      : frequency_hz_(frequency_hz > 0 ? frequency_hz : 0),
        count_(frequency_hz > 0 ? std::clamp(kTimerClockHz / frequency_hz, 1, 65535) : 0) {}

  constexpr bool sounding() const { return count_ != 0; }
  // The frequency the program asked for.
  constexpr int frequency_hz() const { return frequency_hz_; }
  // The count the timer divides its clock by; 0 when silent.
  constexpr int count() const { return count_; }
  // The pitch the speaker really plays; 0 when silent.
  constexpr double pitch_hz() const {
    return count_ == 0 ? 0 : static_cast<double>(kTimerClockHz) / count_;
  }

 private:
  int frequency_hz_ = 0;
  int count_ = 0;
};

}  // namespace base
