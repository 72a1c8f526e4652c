// The speaker's samples: where tone edges land, how long tones last whatever
// the device's buffers, how drift between the clocks is taken out, and that
// the wave is band-limited.

#include "host/common/square_wave.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using host::common::kFramesPerMs;
using host::common::SquareWave;

// The pitch the PC plays for a frequency the program asks for.
double SpeakerPitchHz(int frequency_hz) {
  return base::SpeakerTone(frequency_hz).pitch_hz();
}

constexpr std::int64_t kStartUs = 5'000'000;  // the monotonic time of the first device call

// A device that asks for `buffer` frames at a time, its clock running
// `speed` times as fast as the program's.
struct Device {
  Device(SquareWave& w, int frames_per_call, double clock_speed = 1.0)
      : wave(w), buffer(frames_per_call), speed(clock_speed) {}
  SquareWave& wave;
  int buffer;
  double speed;
  std::vector<std::int16_t> samples;

  // Renders until the device has played `until_ms` of its own time.
  void PlayUntil(double until_ms) {
    std::vector<std::int16_t> block(static_cast<std::size_t>(buffer));
    while (static_cast<double>(samples.size()) < until_ms * kFramesPerMs) {
      const double device_ms = static_cast<double>(samples.size()) / kFramesPerMs;
      const auto now_us = kStartUs + static_cast<std::int64_t>(device_ms / speed * 1000);
      wave.Render(block.data(), buffer, now_us);
      samples.insert(samples.end(), block.begin(), block.end());
    }
  }
};

struct Span {
  std::int64_t first = -1, last = -1;  // first and last non-zero sample
};

// The stretch of sound that begins at or after `from`; it ends at two zeros.
Span SoundAfter(const std::vector<std::int16_t>& s, std::int64_t from = 0) {
  Span span;
  for (auto i = static_cast<std::size_t>(from); i < s.size(); ++i) {
    if (s[i] != 0) {
      if (span.first < 0) span.first = static_cast<std::int64_t>(i);
      span.last = static_cast<std::int64_t>(i);
    } else if (span.first >= 0 && i + 1 < s.size() && s[i + 1] == 0) {
      break;
    }
  }
  return span;
}

// Program time at the start; the first device call anchors the mapping.
constexpr std::int64_t kProgramStartMs = kStartUs / 1000;

TEST(SquareWave, EdgesLandAtProgramTimePlusLatencyWhateverTheBuffer) {
  std::vector<std::vector<std::int16_t>> recordings;
  for (const int buffer : {480, 441, 1024, 1}) {
    SCOPED_TRACE(buffer);
    SquareWave wave;
    Device device{wave, buffer};
    device.PlayUntil(1);  // the first call ties the clocks together
    const std::int64_t at = kProgramStartMs + 20;
    wave.AddEdge(at, 600);
    wave.AddEdge(at + 30, 0);
    device.PlayUntil(200);
    const Span tone = SoundAfter(device.samples);
    // The device's first call was at program time kProgramStartMs, sample 0.
    EXPECT_EQ(tone.first, (20 + 30) * kFramesPerMs);
    EXPECT_EQ(tone.first, wave.FrameOfMs(at));
    // The stop step is centred on its sample, which holds half the level.
    EXPECT_EQ(tone.last - tone.first, 1440);
    EXPECT_EQ(device.samples[static_cast<std::size_t>(tone.first)], 2500);
    EXPECT_EQ(wave.late_edges(), 0);
    device.samples.resize(200 * kFramesPerMs);
    recordings.push_back(device.samples);
  }
  for (std::size_t i = 1; i < recordings.size(); ++i) EXPECT_EQ(recordings[i], recordings[0]);
}

TEST(SquareWave, PitchChangesWithoutAGapAndAtItsEdge) {
  SquareWave wave;
  Device device{wave, 480};
  device.PlayUntil(1);
  const std::int64_t at = kProgramStartMs + 10;
  wave.AddEdge(at, 600);
  wave.AddEdge(at + 30, 200);
  wave.AddEdge(at + 70, 0);
  device.PlayUntil(300);
  const Span tone = SoundAfter(device.samples);
  EXPECT_EQ(tone.last - tone.first, 70 * kFramesPerMs);  // one sound: no gap

  // Level flips: before the change every 40 samples, after it every 120.
  std::vector<std::int64_t> flips;
  for (std::int64_t i = tone.first + 1; i <= tone.last; ++i) {
    const auto a = device.samples[static_cast<std::size_t>(i - 1)];
    const auto b = device.samples[static_cast<std::size_t>(i)];
    if ((a > 0 && b <= 0) || (a < 0 && b >= 0)) flips.push_back(i);
  }
  const std::int64_t change = tone.first + 30 * kFramesPerMs;
  int before = 0, after = 0;
  for (std::size_t j = 1; j < flips.size(); ++j) {
    const std::int64_t d = flips[j] - flips[j - 1];
    if (flips[j] < change) {
      EXPECT_NEAR(d, 24000 / SpeakerPitchHz(600), 1.0);
      ++before;
    } else if (flips[j - 1] > change) {
      EXPECT_NEAR(d, 24000 / SpeakerPitchHz(200), 1.0);
      ++after;
    }
  }
  EXPECT_GE(before, 34);  // 30 ms at 600 Hz: 36 half-periods
  EXPECT_GE(after, 14);   // 40 ms at 200 Hz: 16
}

TEST(SquareWave, PlaysThePitchOfTheTimersWholeCount) {
  struct Case {
    int asked_hz;
    double played_hz;
  };
  for (const Case c : {Case{600, 1193180.0 / 1988}, Case{200, 1193180.0 / 5965},
                       Case{1000, 1193180.0 / 1193}, Case{3, 1193180.0 / 65535}, Case{0, 0.0}}) {
    SCOPED_TRACE(c.asked_hz);
    EXPECT_DOUBLE_EQ(SpeakerPitchHz(c.asked_hz), c.played_hz);
  }
  // Counted in the samples: 10 s of 1000 Hz flip 2 x 10001.3 times.
  SquareWave wave;
  Device device{wave, 480};
  device.PlayUntil(1);
  wave.AddEdge(kProgramStartMs, 1000);
  wave.AddEdge(kProgramStartMs + 10000, 0);
  device.PlayUntil(10100);
  int flips = 0, sign = 0;
  for (const std::int16_t v : device.samples) {
    if (v == 0) continue;  // silence, or a flip that fell right on a sample
    const int now = v > 0 ? 1 : -1;
    if (sign != 0 && now != sign) ++flips;
    sign = now;
  }
  EXPECT_NEAR(flips, 2 * SpeakerPitchHz(1000) * 10, 2);
}

TEST(SquareWave, UnheardPitchesAndZeroAreSilence) {
  for (const int hz : {0, 20000, 30000, 1193180}) {
    SCOPED_TRACE(hz);
    SquareWave wave;
    Device device{wave, 480};
    device.PlayUntil(1);
    wave.AddEdge(kProgramStartMs, hz);
    wave.AddEdge(kProgramStartMs + 50, 0);
    device.PlayUntil(200);
    EXPECT_EQ(SoundAfter(device.samples).first, -1);
  }
}

// The strength of `frequency_hz` in `s`, by a single-bin Fourier sum.
double Magnitude(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count,
                 double frequency_hz) {
  double re = 0, im = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double phase = 2 * std::numbers::pi * frequency_hz * static_cast<double>(i) / 48000;
    re += s[from + i] * std::cos(phase);
    im += s[from + i] * std::sin(phase);
  }
  return std::hypot(re, im) / static_cast<double>(count);
}

TEST(SquareWave, HighTonesDoNotFoldBackIntoTheAudibleRange) {
  // The 5th harmonic of 7019 Hz lies at 35093 Hz, above half the sample rate;
  // a sampled square wave folds it back to 12907 Hz at a fifth of the
  // fundamental (-14 dB). Band-limited steps keep it far below that.
  SquareWave wave;
  Device device{wave, 480};
  device.PlayUntil(1);
  wave.AddEdge(kProgramStartMs, 7000);
  wave.AddEdge(kProgramStartMs + 2000, 0);
  device.PlayUntil(2100);
  const double pitch = SpeakerPitchHz(7000);
  const std::size_t from = 40 * kFramesPerMs, count = 48000;
  const double fundamental = Magnitude(device.samples, from, count, pitch);
  const double folded = Magnitude(device.samples, from, count, 48000 - 5 * pitch);
  EXPECT_GT(fundamental, 2000);
  EXPECT_LT(20 * std::log10(folded / fundamental), -26) << 20 * std::log10(folded / fundamental);
}

// Where each sound of a recording starts.
std::vector<std::int64_t> SoundStarts(const std::vector<std::int16_t>& s) {
  std::vector<std::int64_t> starts;
  for (std::int64_t from = 0;;) {
    const Span span = SoundAfter(s, from);
    if (span.first < 0) return starts;
    starts.push_back(span.first);
    from = span.last + 2;
  }
}

TEST(SquareWave, SmallDriftIsTakenBackHalfAMillisecondPerSilence) {
  // A device clock 0.1 % slow, as real ones can be: the reel ticks keep their
  // exact lengths, the passes between them stay within 0.5 ms of their length,
  // and the latency never wanders off.
  SquareWave wave;
  Device device{wave, 480, 0.999};
  device.PlayUntil(1);
  for (int pass = 0; pass < 40; ++pass) {
    // Each tick is stamped as the program reaches it, not all in advance.
    const std::int64_t at = kProgramStartMs + 100 + pass * 370;
    device.PlayUntil(static_cast<double>(at - kProgramStartMs) * 0.999);
    wave.AddEdge(at, 600);
    wave.AddEdge(at + 30, 200);
    wave.AddEdge(at + 70, 0);
  }
  device.PlayUntil(100 + 40 * 370 + 200);
  const auto starts = SoundStarts(device.samples);
  ASSERT_EQ(starts.size(), 40u);
  for (std::size_t i = 1; i < starts.size(); ++i)
    EXPECT_NEAR(starts[i] - starts[i - 1], 370 * kFramesPerMs, kFramesPerMs / 2) << i;
  for (const std::int64_t start : starts)
    EXPECT_EQ(SoundAfter(device.samples, start).last - start, 70 * kFramesPerMs);
  EXPECT_EQ(wave.resyncs(), 0);
  EXPECT_GT(wave.drift_steps(), 5);
  // The last tick plays where the first did, against the device's own clock,
  // within the 1 ms left alone: 30 ms after its program time.
  const double device_ms = static_cast<double>(starts.back()) / kFramesPerMs;
  EXPECT_NEAR(device_ms / 0.999 - (100 + 39 * 370), 30, 1.6);
  EXPECT_EQ(wave.late_edges(), 0);
}

TEST(SquareWave, LargeDriftIsResetInTheSilenceAfterALongSound) {
  // A device clock 1 % slow (SDL's disk driver runs about that): a 4 s sound
  // keeps its length while 40 ms of drift pile up; in the silence after it the
  // mapping is reset to the nominal latency.
  SquareWave wave;
  Device device{wave, 480, 0.99};
  device.PlayUntil(1);
  const std::int64_t first_at = kProgramStartMs + 100;
  wave.AddEdge(first_at, 440);
  wave.AddEdge(first_at + 4000, 0);
  device.PlayUntil(4120);  // the sound stops at the device's 4130 ms
  EXPECT_EQ(wave.resyncs(), 0);
  device.PlayUntil(4400);
  const Span long_tone = SoundAfter(device.samples);
  EXPECT_EQ(long_tone.last - long_tone.first, 4000 * kFramesPerMs);
  EXPECT_EQ(wave.resyncs(), 1);

  const std::int64_t second_at = kProgramStartMs + 4500;
  wave.AddEdge(second_at, 440);
  wave.AddEdge(second_at + 30, 0);
  device.PlayUntil(4700);
  const Span short_tone = SoundAfter(device.samples, long_tone.last + 10);
  EXPECT_EQ(short_tone.last - short_tone.first, 30 * kFramesPerMs);
  // Its latency, read on the program's clock: 30 ms and the little drift since
  // the reset (without the reset it would be 30 + 45).
  const double program_ms = static_cast<double>(short_tone.first) / kFramesPerMs / 0.99;
  EXPECT_NEAR(program_ms - 4500, 30, 5);
  EXPECT_EQ(wave.late_edges(), 0);
}

TEST(SquareWave, ASoundThatArrivesLateStartsAtOnceAndKeepsItsSpacing) {
  SquareWave wave;
  Device device{wave, 480};
  device.PlayUntil(500);
  // Stamped 200 ms in the past (a program that fell behind).
  const std::int64_t at = kProgramStartMs + 300;
  wave.AddEdge(at, 600);
  wave.AddEdge(at + 30, 200);
  wave.AddEdge(at + 70, 0);
  const auto played_before = static_cast<std::int64_t>(device.samples.size());
  device.PlayUntil(800);
  const Span tone = SoundAfter(device.samples);
  EXPECT_EQ(tone.first, played_before);
  EXPECT_EQ(tone.last - tone.first, 70 * kFramesPerMs);
  EXPECT_EQ(wave.late_edges(), 0);
}

}  // namespace

namespace {

// The volume scales the finished wave: every sample of a recording at one
// gain is the same sample at full gain times that gain, so the sound starts,
// changes pitch and stops on the very same samples at every volume.
TEST(SquareWave, VolumeScalesEverySampleAndMovesNoEdge) {
  auto record = [](double gain) {
    SquareWave::Options options;
    options.amplitude = 32767;
    SquareWave wave(options);
    wave.SetGain(gain);
    Device device{wave, 480};
    device.PlayUntil(1);
    wave.AddEdge(kProgramStartMs + 20, 600);
    wave.AddEdge(kProgramStartMs + 50, 200);
    wave.AddEdge(kProgramStartMs + 90, 0);
    device.PlayUntil(200);
    return device.samples;
  };
  const std::vector<std::int16_t> full = record(1.0);
  const Span sound = SoundAfter(full);
  ASSERT_EQ(sound.first, 50 * kFramesPerMs);
  for (const double gain : {0.6, 0.15, 0.01}) {
    SCOPED_TRACE(gain);
    const std::vector<std::int16_t> quiet = record(gain);
    ASSERT_EQ(quiet.size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i)
      ASSERT_NEAR(quiet[i], full[i] * gain, 1.0) << "sample " << i;
    const Span quiet_sound = SoundAfter(quiet);
    EXPECT_EQ(quiet_sound.first, sound.first);
    EXPECT_EQ(quiet_sound.last, sound.last);
  }
  const std::vector<std::int16_t> muted = record(0);
  EXPECT_EQ(SoundAfter(muted).first, -1);
}

}  // namespace
