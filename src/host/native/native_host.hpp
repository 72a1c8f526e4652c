#pragma once
// The host on a real machine: the real clock and files, the window when a
// display is there, otherwise the terminal, and the speaker.

#include <string>
#include <vector>

#include "host/native/native_parts.hpp"
#include "host/posix/event_loop.hpp"
#include "host/posix/posix_files.hpp"

namespace host {

class NativeHost : public Host {
 public:
  // `display` may be null: no window, ever.
  NativeHost(std::string program_path, std::vector<std::string> arguments, Display* display,
             Terminal& terminal, Speaker& speaker);

  std::int64_t NowMs() override;
  void SleepUntil(std::int64_t deadline_ms) override;
  void WaitForEvent(int max_ms) override;
  TimeOfDay LocalTime() override;
  void Pump(std::vector<InputEvent>& events) override;
  bool HasMouse() override;
  bool HasDisplay() override;
  bool OpenGraphics() override;
  void CloseGraphics() override {}
  bool Present(const ScreenView& screen) override;
  bool LineOutputSeen() override;
  void WriteLineOutput(std::string_view cp437_bytes) override { terminal_.WriteLines(cp437_bytes); }
  void WriteErrorOutput(std::string_view text) override { terminal_.WriteError(text); }
  void Tone(std::int64_t at_ms, base::SpeakerTone tone) override { speaker_.Tone(at_ms, tone); }
  std::string ProgramPath() override { return program_path_; }
  const std::vector<std::string>& Arguments() override { return arguments_; }
  Files& files() override { return files_; }
  std::string UserConfigHome() override;
  void ExitCodeIs(int exit_code) override { exit_code_ = exit_code; }
  void Finish(const ScreenView& last_text_screen, bool text_screen_used) override;

  // The exit code for a run whose program ended with `program_code`: a
  // failure when standard output could not be written.
  int ExitCodeAfter(int program_code) const {
    return output_failed_ && program_code == 0 ? 1 : program_code;
  }

  // The one wait of this host: the ending signals, the terminal and the
  // window are its parts; others (a controller) may be added.
  EventLoop& event_loop() { return event_loop_; }

 private:
  // How long the window keeps the last screen for a player without a terminal.
  static constexpr int kLastScreenHoldMs = 8000;
  void HoldLastScreenForReader(const ScreenView& last_text_screen);

  // The window's input as a part of the wait, while the window is open.
  class WindowEvents : public EventSource {
   public:
    explicit WindowEvents(Display* display) : display_(display) {}
    int WaitFd() override { return Open() ? display_->InputFd() : -1; }
    int MsUntilDue() override { return Open() ? display_->MsUntilInput() : -1; }
    void Readable() override {}  // the pump takes the input and quiets the descriptor

   private:
    bool Open() { return display_ != nullptr && display_->IsOpen(); }
    Display* display_;
  };

  bool WindowAvailable() { return display_ != nullptr && display_->Available(); }
  void HintIfNoDisplayServer();

  std::string program_path_;
  std::vector<std::string> arguments_;
  Display* display_;
  Terminal& terminal_;
  Speaker& speaker_;
  PosixFiles files_;
  WindowEvents window_events_;
  EventLoop event_loop_;
  int exit_code_ = 0;
  bool hinted_ = false;
  bool output_failed_ = false;
  bool quit_from_outside_ = false;  // the window was closed or a signal came
};

}  // namespace host
