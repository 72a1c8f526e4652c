#pragma once
// A host that passes everything through to another and writes down, as it
// goes, every fact the program observes from outside: input with the program
// time at which the program saw it, the time of day, the files it read, and
// the moments its clock did not move the way a replay's clock moves.
//
// The clock the program sees here is the replay's clock, kept level with the
// real one: a pause ends at its deadline, a wait for input at the input or at
// its limit, so that a replay from the recording sees the same times; when
// the real clock runs far ahead (the program fell behind), that jump is
// passed on and written down.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.hpp"
#include "host/replay/recording.hpp"

namespace host::replay {

// How far the real clock may run ahead of the program's before the program is
// told (as the machine does, it then catches up from there).
inline constexpr std::int64_t kClockJumpMs = 100;

class RecordingHost : public Host {
 public:
  // Receives each line of the recording as soon as it is known; it should
  // make it last (a killed run keeps its lines).
  using LineSink = std::function<void(std::string_view line)>;
  // What an input event gives the program (its BIOS keystroke), for a comment.
  using Annotator = std::function<std::string(const InputEvent&)>;

  RecordingHost(Host& inner, std::string program_version, LineSink sink, Annotator annotate = {});
  ~RecordingHost() override;

  std::int64_t NowMs() override { return now_ms_; }
  void SleepUntil(std::int64_t deadline_ms) override;
  void WaitForEvent(int max_ms) override;
  TimeOfDay LocalTime() override;
  void Pump(std::vector<InputEvent>& events) override;
  bool HasMouse() override { return header_.mouse; }
  bool HasDisplay() override { return header_.display; }
  bool OpenGraphics() override { return inner_.OpenGraphics(); }
  void CloseGraphics() override { inner_.CloseGraphics(); }
  bool Present(const ScreenView& screen) override { return inner_.Present(screen); }
  bool LineOutputSeen() override { return header_.line_output_seen; }
  void WriteLineOutput(std::string_view bytes) override { inner_.WriteLineOutput(bytes); }
  void WriteErrorOutput(std::string_view text) override { inner_.WriteErrorOutput(text); }
  void Tone(std::int64_t at_ms, base::SpeakerTone tone) override {
    inner_.Tone(origin_ms_ + at_ms, tone);
  }
  std::string ProgramPath() override { return inner_.ProgramPath(); }
  const std::vector<std::string>& Arguments() override { return inner_.Arguments(); }
  Files& files() override;
  std::string UserConfigHome() override { return inner_.UserConfigHome(); }
  void ExitCodeIs(int exit_code) override;
  void Finish(const ScreenView& last_text_screen, bool text_screen_used) override {
    inner_.Finish(last_text_screen, text_screen_used);
  }

  // Called by the file services with each file the program opened for reading.
  void NoteFile(std::string name, const std::string* content, FileError error);

 private:
  class RecordingFiles;
  void Write(Fact fact, std::string_view comment = {});
  // The program's clock after a wait that took it to `settled_ms`.
  void Settle(std::int64_t settled_ms);
  void MoveTo(std::int64_t ms);
  std::int64_t RealMs() { return inner_.NowMs() - origin_ms_; }

  Host& inner_;
  LineSink sink_;
  Annotator annotate_;
  Header header_;
  std::unique_ptr<RecordingFiles> files_;
  std::int64_t origin_ms_;
  std::int64_t now_ms_ = 0;
  int pumps_at_now_ = 0;
  std::vector<InputEvent> arrived_;
};

}  // namespace host::replay
