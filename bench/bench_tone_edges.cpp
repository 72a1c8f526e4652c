// Tone edges in a recording of the speaker made through SDL's disk audio
// driver: reel ticks (600 Hz for 30 ms, at once 200 Hz for 40 ms) every 370 ms,
// stamped with program time on absolute deadlines as the game stamps them,
// with a 0.9 s silence after every tenth (shorter than the second of silence
// after which the speaker closes its device: the recording is of one device). Where do their edges
// land in the samples, against where the program's times put them? Target: within 0.5 ms.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.hpp"
#include "host/posix/posix_clock.hpp"
#include "host/sdl/sdl_speaker.hpp"
#include "recording.hpp"
#include "speaker_tally.hpp"

int main() {
  char dir[] = "/tmp/bench_tone_edges.XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::string file = std::string(dir) + "/speaker.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  constexpr int kTicks = 40;
  std::vector<std::int64_t> starts_ms;
  bench::SpeakerTally stats;
  double elapsed_ms = 0;
  std::int64_t frames_played = 0;
  {
    host::SdlSpeaker speaker;
    stats.Watch(speaker);
    if (!speaker.Start()) {
      std::puts("bench_tone_edges: SDL's disk audio driver did not open");
      return 1;
    }
    const double begin = bench::NowMs();
    std::int64_t t = host::MonotonicNowMs() + 300;
    for (int tick = 0; tick < kTicks; ++tick) {
      starts_ms.push_back(t);
      host::SleepUntilMonotonic(t);
      speaker.Tone(t, 600);
      host::SleepUntilMonotonic(t + 30);
      speaker.Tone(t + 30, 200);
      host::SleepUntilMonotonic(t + 70);
      speaker.Tone(t + 70, 0);
      t += tick % 10 == 9 ? 900 : 370;
    }
    host::SleepUntilMonotonic(t);
    elapsed_ms = bench::NowMs() - begin;
    frames_played = stats.frames;
  }
  const auto sounds = recording::Sounds(recording::Read(file));
  std::remove(file.c_str());
  rmdir(dir);
  if (sounds.size() != kTicks) {
    std::printf("bench_tone_edges: %zu sounds recorded, expected %d\n", sounds.size(), kTicks);
    return 1;
  }

  std::vector<double> inside, between, between_steady;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const auto& s = sounds[i];
    const double first = static_cast<double>(s.first);
    if (s.notes.size() == 2) inside.push_back(std::fabs((s.notes[1].start - first) / 48 - 30));
    inside.push_back(std::fabs((static_cast<double>(s.last) - first) / 48 - 70));
    if (i == 0) continue;
    const double played = (first - static_cast<double>(sounds[i - 1].first)) / 48;
    const double error = std::fabs(played - static_cast<double>(starts_ms[i] - starts_ms[i - 1]));
    between.push_back(error);
    if (error <= 0.51) between_steady.push_back(error);
  }
  const double device_rate = static_cast<double>(frames_played) / 48 / elapsed_ms;
  std::printf(
      "tone edges in the recording (SDL disk driver, %d reel ticks, passes of 370 ms, a "
      "0.9 s silence after every tenth):\n",
      kTicks);
  std::printf(
      "  inside a sound (the pitch change at 30 ms, the stop at 70 ms): max error %.3f ms\n",
      bench::Max(inside));
  std::printf(
      "  between sounds (pass length against the program's): median error %.3f ms; %zu "
      "of %zu within 0.5 ms; %d latency resets (up to %.1f ms), %d drift steps\n",
      bench::Median(between), between_steady.size(), between.size(), stats.resyncs.load(),
      bench::Max(between), stats.drift_steps.load());
  std::printf(
      "  reference: the device's clock ran at %.4f of the program's (%.1f ms of drift a "
      "second); one audio buffer is 30 ms, the error of an edge started at the next "
      "buffer; %d edges came late; the device was opened again %d times\n",
      device_rate, (1 - device_rate) * 1000, stats.late_edges.load(), stats.reopenings.load());
  std::printf("  target within 0.5 ms: inside sounds %s; between sounds %s except at the resets\n",
              bench::Verdict(bench::Max(inside) <= 0.5),
              bench::Verdict(bench::Percentile(between, 50) <= 0.5));
  return 0;
}
