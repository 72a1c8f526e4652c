#pragma once
// A terminal used as a plain stream: lines on standard output, keys from
// standard input as they arrive, no escape sequence ever written unless told
// that standard output is a terminal that takes colours. The last text screen
// is left on standard output as lines when the program ends.

#include "host/native/native_parts.hpp"
#include "host/terminal/terminal_colours.hpp"

namespace host {

class PlainTerminal : public Terminal {
 public:
  // `line_colours`: how the last text screen's colours are written; kNone
  // writes its text alone.
  explicit PlainTerminal(ColourDepth line_colours = ColourDepth::kNone);
  bool Watched() override;
  void WriteLines(std::string_view cp437_bytes) override;
  void WriteError(std::string_view text) override;
  bool Show(const ScreenView&) override { return true; }
  void Pump(std::vector<InputEvent>& events) override;
  void WaitForEvent(int max_ms, int also_fd) override;
  bool HasMouse() override { return false; }
  void Finish(const ScreenView& last_text_screen, bool text_screen_used) override;

 private:
  ColourDepth line_colours_;
  bool stdin_open_ = true;
  bool input_ready_ = false;
  std::int64_t last_read_ms_ = -1;
};

}  // namespace host
