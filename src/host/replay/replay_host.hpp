#pragma once
// A host that plays a recording back to the program over another host: the
// program sees the recorded arguments, time of day, files and input at the
// recorded program times, and its screen and sound go to the other host. The
// other host's own input is ignored, except a request to end, which stops
// the replay.
//
// In real time the replay sleeps as the recorded run did; fast, it does not
// sleep at all. A replay that no longer matches (input recorded where the
// program did not look for it, a run that ends sooner or later than the
// recorded one) is stopped the orderly way, and failure() says why.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/replay/recording.hpp"

namespace host::replay {

struct ReplayOptions {
  bool fast = false;
  // Tones reach the other host (a speaker that plays them in real time has
  // nothing to do with a fast replay's).
  bool tones = true;
};

class ReplayHost : public Host {
 public:
  ReplayHost(Host& inner, Recording recording, ReplayOptions options = {});
  ~ReplayHost() override;

  std::int64_t NowMs() override { return now_ms_; }
  void SleepUntil(std::int64_t deadline_ms) override;
  void WaitForEvent(int max_ms) override;
  TimeOfDay LocalTime() override;
  void Pump(std::vector<InputEvent>& events) override;
  bool HasMouse() override { return recording_.header.mouse; }
  bool HasDisplay() override { return recording_.header.display; }
  // The program goes on as it did when recorded even where this host shows no graphics.
  bool OpenGraphics() override;
  void CloseGraphics() override;
  bool Present(const ScreenView& screen) override;
  bool LineOutputSeen() override { return recording_.header.line_output_seen; }
  void WriteLineOutput(std::string_view bytes) override { inner_.WriteLineOutput(bytes); }
  void WriteErrorOutput(std::string_view text) override { inner_.WriteErrorOutput(text); }
  void Tone(std::int64_t at_ms, base::SpeakerTone tone) override;
  std::string ProgramPath() override { return inner_.ProgramPath(); }
  const std::vector<std::string>& Arguments() override { return recording_.header.arguments; }
  Files& files() override;
  std::string UserConfigHome() override { return inner_.UserConfigHome(); }
  void ExitCodeIs(int exit_code) override;
  void Finish(const ScreenView& last_text_screen, bool text_screen_used) override {
    inner_.Finish(last_text_screen, text_screen_used);
  }

  // Empty while the replay matches the recording; else what went wrong, with
  // the program time and the recorded fact.
  const std::string& failure() const { return failure_; }
  // The player ended the replay early (closed the window, a signal).
  bool stopped_by_player() const { return stopped_by_player_; }
  // The recorded end was reached with the same exit code at the same time.
  bool complete() const { return complete_; }

  // For the file services: the next recorded file, which must be `name`.
  const Fact* TakeFile(const std::string& name);
  // The first recorded file of that name, or null.
  const Fact* RecordedFile(const std::string& name) const;

 private:
  class ReplayFiles;
  void MoveTo(std::int64_t ms);
  // After a wait that took the program to `settled_ms`: a recorded clock jump there.
  void Settle(std::int64_t settled_ms);
  void RealWaitUntil(std::int64_t ms);
  // Takes the other host's input: whether the player asked to end.
  bool PlayerEnded();
  void Fail(std::string why);
  void Stop();
  const Fact* NextTimed() const;

  Host& inner_;
  Recording recording_;
  ReplayOptions options_;
  std::unique_ptr<ReplayFiles> files_;
  std::vector<const Fact*> timed_;  // input, wakes, clock jumps and the end, in order
  std::vector<const Fact*> times_;
  std::vector<const Fact*> file_facts_;
  std::size_t next_timed_ = 0, next_time_ = 0, next_file_ = 0;
  std::int64_t origin_ms_;
  std::int64_t now_ms_ = 0;
  int pumps_at_now_ = 0;
  bool stopping_ = false;
  bool quit_sent_ = false;
  bool stopped_by_player_ = false;
  bool complete_ = false;
  bool inner_graphics_ = false;
  std::string failure_;
  std::vector<InputEvent> scratch_;
};

}  // namespace host::replay
