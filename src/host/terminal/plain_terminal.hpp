#pragma once
// A terminal used as a plain stream: lines on standard output, keys from
// standard input as they arrive, no escape sequence ever written unless told
// that standard output is a terminal that takes colours. The last text screen
// is left on standard output as lines when the program ends.
//
// Standard input that is a terminal (one that cannot draw: TERM=dumb, a type
// terminfo does not know, none) is read raw, unechoed, each key at once, and
// put back as it was on every way out. Told to show screens, each text screen
// the program stays on is printed as plain lines once it has settled.

#include <memory>

#include "host/native/native_parts.hpp"
#include "host/terminal/key_reader.hpp"
#include "host/terminal/raw_input.hpp"
#include "host/terminal/settled_screen.hpp"
#include "host/terminal/terminal_colours.hpp"

namespace host {

class PlainTerminal : public Terminal {
 public:
  // `line_colours`: how the last text screen's colours are written; kNone
  // writes its text alone.
  // `show_screens`: print the text screens as they settle (standard output is
  // a terminal).
  explicit PlainTerminal(ColourDepth line_colours = ColourDepth::kNone, bool show_screens = false);
  ~PlainTerminal() override;
  PlainTerminal(const PlainTerminal&) = delete;
  PlainTerminal& operator=(const PlainTerminal&) = delete;
  bool Watched() override;
  void WriteLines(std::string_view cp437_bytes) override;
  void WriteError(std::string_view text) override;
  bool Show(const ScreenView& text_screen) override;
  void Pump(std::vector<InputEvent>& events) override;
  int WaitFd() override;
  int MsUntilDue() override;
  void Readable() override;
  bool HasMouse() override { return false; }
  void Finish(const ScreenView& last_text_screen, bool text_screen_used) override;

 private:
  void PrintSettled();

  ColourDepth line_colours_;
  bool show_screens_;
  SettledScreen settled_;
  RawInput raw_input_;
  std::unique_ptr<TerminalKeyReader> raw_keys_;  // standard input is a terminal
  bool stdin_open_ = true;
  bool input_ready_ = false;
  std::int64_t last_read_ms_ = -1;
};

}  // namespace host
