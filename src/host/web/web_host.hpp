#pragma once
// The host in a browser page: the page's clock and waits (the only places the
// page gets control back while the program runs), its canvas, its audio, the
// browser's keys and pointer, and files in the browser's storage (Emscripten's
// file system, kept in IndexedDB by the page).

#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/posix/posix_files.hpp"
#include "host/web/page.hpp"

namespace host {

class WebHost : public Host {
 public:
  WebHost(std::string program_path, std::vector<std::string> arguments, web::Page& page);

  std::int64_t NowMs() override;
  void SleepUntil(std::int64_t deadline_ms) override;
  void WaitForEvent(int max_ms) override;
  TimeOfDay LocalTime() override;
  void Pump(std::vector<InputEvent>& events) override;
  // A page always has a pointer: a mouse, or a touch screen whose tap is the
  // left button.
  bool HasMouse() override { return true; }
  bool HasDisplay() override { return true; }  // the canvas
  bool OpenGraphics() override { return true; }
  void CloseGraphics() override {}
  bool Present(const ScreenView& screen) override;
  // A page has no terminal: the canvas is the program's text screen from the
  // first line on, as the DOS screen was, and line output never comes.
  bool LineOutputSeen() override { return false; }
  void WriteLineOutput(std::string_view cp437_bytes) override;
  void WriteErrorOutput(std::string_view text) override;
  void Tone(std::int64_t at_ms, base::SpeakerTone tone) override;
  std::string ProgramPath() override { return program_path_; }
  const std::vector<std::string>& Arguments() override { return arguments_; }
  Files& files() override { return files_; }
  // The page's storage has no settings directory: palom.dat lies beside the
  // program file, as on DOS.
  std::string UserConfigHome() override { return {}; }
  void Finish(const ScreenView& last_text_screen, bool text_screen_used) override;

 private:
  std::string program_path_;
  std::vector<std::string> arguments_;
  web::Page& page_;
  PosixFiles files_;
};

}  // namespace host
