// The speaker's audio callback against a program thread that never stops
// sending tone edges: does the callback ever wait for it? The callback takes
// the edges from a lock-free ring, so its slowest call should stay what it is
// with a quiet program. SDL's disk audio driver, 30 ms buffers; 3 s of
// hammering against 3 s of a tone held with nothing sent.
// Target: the slowest callback under hammering within 1 ms, and within 5x
// the quiet one.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench_util.hpp"
#include "host/posix/posix_clock.hpp"
#include "host/sdl/sdl_speaker.hpp"
#include "speaker_tally.hpp"

namespace {

struct Stats {
  std::int64_t frames = 0;
  std::int64_t longest_callback_us = 0;
  int dropped_edges = 0;
};

struct Run {
  Stats stats;
  double longest_tone_call_us = 0;
  long edges_sent = 0;
  int tone_calls_over_1ms = 0;
};

// `hammer`: the program's thread sends edges as fast as it can; otherwise it
// turns one tone on and sleeps.
Run Measure(bool hammer) {
  Run run;
  bench::SpeakerTally tally;
  host::SdlSpeaker speaker;
  tally.Watch(speaker);
  if (!speaker.Start()) return run;
  const std::int64_t end = host::MonotonicNowMs() + 3000;
  if (!hammer) {
    speaker.Tone(host::MonotonicNowMs(), 440);
    host::SleepUntilMonotonic(end);
    speaker.Tone(host::MonotonicNowMs(), 0);
  } else {
    for (int i = 0; host::MonotonicNowMs() < end; ++i) {
      const double before = bench::NowMs();
      speaker.Tone(host::MonotonicNowMs(), i % 2 == 0 ? 440 + i % 500 : 0);
      const double took_us = (bench::NowMs() - before) * 1000;
      if (took_us > run.longest_tone_call_us) run.longest_tone_call_us = took_us;
      if (took_us > 1000) ++run.tone_calls_over_1ms;
      ++run.edges_sent;
    }
    speaker.Tone(host::MonotonicNowMs(), 0);
  }
  run.stats = {tally.frames, tally.longest_callback_us, tally.dropped_edges};
  return run;
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  const Run quiet = Measure(false);
  const Run busy = Measure(true);
  if (quiet.stats.frames == 0 || busy.stats.frames == 0) {
    std::puts("bench_audio_path: SDL's disk audio driver did not open");
    return 1;
  }
  const double busy_us = static_cast<double>(busy.stats.longest_callback_us);
  const double quiet_us = static_cast<double>(quiet.stats.longest_callback_us);
  std::printf("the audio callback while the program's thread sends edges without pause (3 s):\n");
  std::printf("  slowest callback %.0f us; %ld edges sent, %d dropped while the ring was full\n",
              busy_us, busy.edges_sent, busy.stats.dropped_edges);
  std::printf(
      "  slowest Tone call on the program's thread: %.0f us (%d calls over 1 ms, "
      "preempted on a busy machine)\n",
      busy.longest_tone_call_us, busy.tone_calls_over_1ms);
  std::printf(
      "  reference: slowest callback with a tone held and nothing sent: %.0f us; "
      "one buffer lasts 30000 us\n",
      quiet_us);
  std::printf("  target within 1000 us and 5x the quiet one: %s\n",
              bench::Verdict(busy_us <= 1000 && busy_us <= 5 * std::max(quiet_us, 50.0)));
  return 0;
}
