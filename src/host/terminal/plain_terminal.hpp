#pragma once
// A terminal used as a plain stream: lines on standard output, keys from
// standard input as they arrive, no escape sequence ever written. The last text
// screen is left on standard output as lines when the program ends.

#include "host/native/native_parts.hpp"

namespace host {

class PlainTerminal : public Terminal {
 public:
  PlainTerminal();
  void WriteLines(std::string_view cp437_bytes) override;
  void WriteError(std::string_view text) override;
  bool Show(const ScreenView&) override { return true; }
  void Pump(std::vector<InputEvent>& events) override;
  void WaitForEvent(int max_ms) override;
  bool HasMouse() override { return false; }
  void Finish(const ScreenView& last_text_screen, bool text_screen_used) override;

 private:
  bool stdin_open_ = true;
};

// The text screen as UTF-8 lines without colours, trailing blank rows dropped.
std::string TextScreenAsPlainLines(const ScreenView& screen);

}  // namespace host
