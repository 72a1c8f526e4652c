// A run recorded on the simulated host and replayed from its recording shows
// the same pictures at the same program times and plays the same sound, even
// when the recorded run's clock was late, early or jumped; a recording that
// no longer fits the program stops with the time and the fact.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "app/replay_run.hpp"
#include "game/game_loop.hpp"
#include "host/replay/export_host.hpp"
#include "host/replay/recording_host.hpp"
#include "platform/machine.hpp"
#include "startup/temp_dir.hpp"
#include "support/run_game.hpp"

namespace {

using host::replay::ExportedFrame;
using host::replay::ExportHost;
using host::replay::ParseRecording;
using host::replay::Recording;
using host::replay::RecordingHost;

// A real machine's clock as the simulated one: pauses end late now and then,
// once by far (the program falls behind), and some waits for input end early
// with nothing.
class UnevenClockHost : public ExportHost {
 public:
  using ExportHost::ExportHost;
  bool uneven = false;
  void SleepUntil(std::int64_t deadline_ms) override {
    ++sleeps_;
    std::int64_t late = 0;
    if (uneven && sleeps_ % 7 == 3) late = 1;
    if (uneven && !jumped_ && deadline_ms >= 6000) {
      jumped_ = true;
      late = 250;
    }
    ExportHost::SleepUntil(deadline_ms + late);
  }
  void WaitForEvent(int max_ms) override {
    ++waits_;
    if (uneven && waits_ % 3 == 1 && (max_ms < 0 || max_ms > 3)) max_ms = 2;
    ExportHost::WaitForEvent(max_ms);
    // Some timed waits end a millisecond late, as a busy system wakes them.
    if (uneven && max_ms >= 0 && waits_ % 5 == 2) ExportHost::SleepUntil(NowMs() + 1);
  }

 private:
  int sleeps_ = 0;
  bool jumped_ = false;
  int waits_ = 0;
};

struct RecordedRun {
  std::string recording;
  int exit_code = -1;
  std::vector<ExportedFrame> frames;
  std::vector<sim::ToneEdge> tones;
};

RecordedRun RecordOnSim(sim::SimHostOptions options, bool uneven) {
  RecordedRun run;
  if (options.program_path.empty()) options.program_path = testing_support::DefaultProgramPath();
  UnevenClockHost inner(options, nullptr);
  inner.uneven = uneven;
  RecordingHost recorder(inner, "test", [&run](std::string_view line) { run.recording += line; });
  inner.SetClock([&recorder] { return recorder.NowMs(); });
  run.exit_code = pc::RunProgram(recorder, {}, &palominka::ProgramMain);
  run.frames = inner.frames();
  run.tones = inner.tones();
  return run;
}

struct Replayed {
  app::ExportResult result;
};

Replayed ReplayOnSim(const std::string& text,
                     const std::string& program_path = testing_support::DefaultProgramPath()) {
  Replayed replayed;
  host::replay::ParseResult parsed = ParseRecording(text);
  EXPECT_TRUE(parsed.recording.has_value()) << parsed.error;
  if (!parsed.recording) return replayed;
  replayed.result = app::ExportRecording(*parsed.recording, program_path, nullptr);
  return replayed;
}

bool SameFrames(const std::vector<ExportedFrame>& a, const std::vector<ExportedFrame>& b) {
  return a == b;
}

// The title screen, a game with stops by key and by click, sound off and on,
// faster and slower reels, and ESC while they spin.
sim::SimHostOptions AGame() {
  sim::SimHostOptions options;
  options.start_time = {12, 34, 56, 780};
  options.script.Key(2500, ' ')
      .Key(4000, ' ')
      .Press(5000, host::Key::kSpace)
      .Click(6500)
      .Press(7200, host::Key::kF4)
      .Key(8000, ' ')
      .Press(8600, host::Key::kUp)
      .Press(8700, host::Key::kDown)
      .Press(8800, host::Key::kF4)
      .Key(9900, ' ')
      .Key(12000, 27);
  return options;
}

TEST(Replay, ShowsAndSoundsWhatTheRecordedRunDid) {
  for (const bool uneven : {false, true}) {
    SCOPED_TRACE(uneven ? "a clock that is late, early and jumps" : "an exact clock");
    const RecordedRun run = RecordOnSim(AGame(), uneven);
    ASSERT_GT(run.frames.size(), 20u);
    ASSERT_GT(run.tones.size(), 10u);
    if (uneven) {
      EXPECT_NE(run.recording.find(" wake"), std::string::npos);
      EXPECT_NE(run.recording.find(" clock "), std::string::npos);
    }
    const Replayed replayed = ReplayOnSim(run.recording);
    EXPECT_EQ(replayed.result.failure, "");
    EXPECT_EQ(replayed.result.exit_code, run.exit_code);
    EXPECT_TRUE(SameFrames(replayed.result.frames, run.frames));
    EXPECT_EQ(replayed.result.tones, run.tones);
  }
}

// The export's sound is the speaker's: each edge of the run starts or ends the
// wave on the sample of its program time (48 a millisecond).
TEST(Replay, TheExportedSoundHasTheSpeakersEdgesOnTheirSamples) {
  const RecordedRun run = RecordOnSim(AGame(), false);
  const std::int64_t end_ms = run.tones.back().at_ms + 50;
  const std::vector<std::int16_t> samples = host::replay::SpeakerSamples(run.tones, end_ms);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(end_ms * 48));
  int previous_hz = 0;
  std::int64_t silent_since_ms = -1;  // when the speaker last went silent
  int checked = 0;
  for (std::size_t i = 0; i < run.tones.size(); ++i) {
    const sim::ToneEdge& edge = run.tones[i];
    const auto at = static_cast<std::size_t>(edge.at_ms * 48);
    SCOPED_TRACE(std::to_string(edge.at_ms) + " ms, " + std::to_string(edge.frequency_hz) + " Hz");
    if (previous_hz == 0 && edge.frequency_hz != 0 && silent_since_ms < edge.at_ms) {
      EXPECT_EQ(samples[at - 1], 0);
      EXPECT_NE(samples[at], 0);
      ++checked;
    }
    if (edge.frequency_hz == 0 && previous_hz != 0) {
      const std::size_t next = i + 1 < run.tones.size()
                                   ? static_cast<std::size_t>(run.tones[i + 1].at_ms * 48)
                                   : samples.size();
      EXPECT_NE(samples[at - 1], 0);
      for (std::size_t k = at + 1; k < next; ++k) ASSERT_EQ(samples[k], 0) << k;
      ++checked;
    }
    if (edge.frequency_hz == 0 && previous_hz != 0) silent_since_ms = edge.at_ms;
    previous_hz = edge.frequency_hz;
  }
  EXPECT_GT(checked, 10);
  const std::string wav = host::replay::SpeakerWav(run.tones, end_ms);
  ASSERT_EQ(wav.size(), 44 + samples.size() * 2);
  EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
  EXPECT_EQ(std::memcmp(wav.data() + 44, samples.data(), samples.size() * 2), 0);
}

TEST(Replay, ServesTheRecordedPalomDatWhereverItIsReplayed) {
  testing_support::TempDir recorded_dir;
  std::filesystem::copy_file(testing_support::DefaultProgramPath(), recorded_dir.ProgramPath());
  // Three attempts and slow reels instead of the defaults.
  recorded_dir.Write("PALOM.DAT", "Nic\n1\nA\n2\nB\n3\nC\n4\nD\n5\nE\n6\nF\n7\nPOK=3\nDEL=90\n");
  sim::SimHostOptions options = AGame();
  options.arguments = {"/u"};
  options.program_path = recorded_dir.ProgramPath();
  const RecordedRun run = RecordOnSim(options, false);
  EXPECT_NE(run.recording.find("file \"PALOM.DAT\" content \"Nic\\n1\\n"), std::string::npos)
      << run.recording;

  testing_support::TempDir elsewhere;  // a palom.dat of its own, which the replay must not read
  std::filesystem::copy_file(testing_support::DefaultProgramPath(), elsewhere.ProgramPath());
  elsewhere.Write("palom.dat", "POK=50\n");
  const Replayed replayed = ReplayOnSim(run.recording, elsewhere.ProgramPath());
  EXPECT_EQ(replayed.result.failure, "");
  EXPECT_TRUE(SameFrames(replayed.result.frames, run.frames));
  EXPECT_EQ(replayed.result.tones, run.tones);
  EXPECT_EQ(elsewhere.Read("palom.dat"), "POK=50\n");
}

// Replaces the first line that starts with `from` by one starting with `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find("\n" + from);
  if (at == std::string::npos) return text;
  return text.replace(at + 1, from.size(), to);
}

std::string LineWith(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  if (at == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', at) + 1;
  return text.substr(start, text.find('\n', at) - start);
}

TEST(Replay, AnEditedRecordingThatNoLongerFitsStopsNamingTheTimeAndTheFact) {
  const RecordedRun run = RecordOnSim(AGame(), false);
  // The key that stops the reels at 5000 ms, seen there by the program.
  const std::string stop = LineWith(run.recording, " key Space");
  ASSERT_FALSE(stop.empty());
  const std::string stop_ms = stop.substr(0, stop.find(' '));
  // The last reading of the time of day, a millisecond later than the program made it.
  const std::size_t last_time = run.recording.rfind(" time ");
  const std::size_t time_start = run.recording.rfind('\n', last_time) + 1;
  const std::string time_stamp = run.recording.substr(time_start, last_time - time_start);
  const std::string time_ms = time_stamp.substr(0, time_stamp.find('+'));
  const std::string later =
      std::to_string(std::stoll(time_ms) + 1) + time_stamp.substr(time_ms.size());
  const std::string end = LineWith(run.recording, " end 0");
  const std::string end_ms = end.substr(0, end.find(' '));
  struct Case {
    const char* name;
    std::string recording;
    std::vector<std::string> message_has;
  };
  const Case cases[] = {
      // The program polls only between its pauses: a key a millisecond later
      // arrives in the middle of one.
      {"key where the program does not look",
       Edited(run.recording, stop_ms + " key", stop_ms + "+7 key"),
       {"diverged at " + stop_ms + " ms", "key Space"}},
      {"time of day read at another time",
       Edited(run.recording, time_stamp + " time", later + " time"),
       {"read the time of day at " + time_ms + " ms", "at " + later + " ms"}},
      {"end cut off", run.recording.substr(0, run.recording.find(end)), {"cut short"}},
      {"other exit code",
       Edited(run.recording, end_ms + " end 0", end_ms + " end 3"),
       {"exit code 0", "end 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Replayed replayed = ReplayOnSim(c.recording);
    for (const std::string& part : c.message_has)
      EXPECT_NE(replayed.result.failure.find(part), std::string::npos) << replayed.result.failure;
  }
}

}  // namespace
