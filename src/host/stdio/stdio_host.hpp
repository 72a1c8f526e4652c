#pragma once
// A plain host for a program without a display: line output on standard output,
// keys from standard input as they arrive, no mouse, no graphics, no sound. The
// last text screen is left on standard output when the program ends.

#include "host/host.hpp"
#include "host/posix/posix_files.hpp"

namespace host {

class StdioHost : public Host {
 public:
  StdioHost(std::string program_path, std::vector<std::string> arguments);
  ~StdioHost() override;

  std::int64_t NowMs() override;
  void SleepUntil(std::int64_t deadline_ms) override;
  void WaitForEvent(int max_ms) override;
  TimeOfDay LocalTime() override;
  void Pump(std::vector<InputEvent>& events) override;
  bool HasMouse() override { return false; }
  int DetectDisplay() override { return 0; }
  bool OpenGraphics() override { return false; }
  void CloseGraphics() override {}
  bool Present(const ScreenView&) override { return true; }
  void WriteLineOutput(std::string_view cp437_bytes) override;
  void WriteErrorOutput(std::string_view text) override;
  void Tone(std::int64_t, int) override {}
  std::string ProgramPath() override { return program_path_; }
  std::vector<std::string> Arguments() override { return arguments_; }
  Files& files() override { return files_; }
  void Finish(const ScreenView& last_text_screen, bool text_screen_used) override;

 private:
  std::string program_path_;
  std::vector<std::string> arguments_;
  PosixFiles files_;
  bool stdin_open_ = true;
};

// The last text screen as UTF-8 lines, trailing blank rows dropped.
std::string TextScreenAsLines(const ScreenView& screen);

}  // namespace host
