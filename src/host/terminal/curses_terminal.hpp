#pragma once
// The terminal the program was started from, taken over for full-screen text
// when there is no window: line output first, then the text screens drawn on
// the alternate screen through ncursesw, keys and mouse buttons read raw and
// decoded, and at the end the terminal put back as it was with the last text
// screen left in it as coloured lines.
//
// The terminal is put back on every way out: Finish, the destructor, exit(),
// std::terminate and fatal signals (the last two with what a signal handler may
// do). Signals that end processes are quit requests (ending_signals.hpp); this
// terminal gives the restore that runs should one have to end it at once.

#include <memory>

#include "host/native/native_parts.hpp"

namespace host {

class CursesTerminal : public Terminal {
 public:
  // Whether standard input and output are terminals of a type that can be
  // drawn on full-screen.
  static bool Usable();

  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  bool Watched() override { return true; }
  void WriteLines(std::string_view cp437_bytes) override;
  void WriteError(std::string_view text) override;
  bool Show(const ScreenView& text_screen) override;
  void Pump(std::vector<InputEvent>& events) override;
  int WaitFd() override;
  int MsUntilDue() override;
  void Readable() override;
  bool HasMouse() override;
  void Finish(const ScreenView& last_text_screen, bool text_screen_used) override;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace host
