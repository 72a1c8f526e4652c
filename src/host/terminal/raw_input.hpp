#pragma once
// A terminal's input taken raw for as long as this object lives: keys as they
// are typed, unechoed, each at once, as the PC's keyboard gave them; Ctrl+C,
// Ctrl+Z and Ctrl+S are keys too. Output stays as it was, so that line output
// ends its lines as the shell's does. The terminal's own settings come back
// when the object goes or Restore is called, and from a signal handler through
// RestoreFromSignal. One is taken at a time.

#include <termios.h>

namespace host {

class RawInput {
 public:
  // Takes `fd` raw when it is a terminal; otherwise does nothing (taken() is false).
  explicit RawInput(int fd);
  ~RawInput();
  RawInput(const RawInput&) = delete;
  RawInput& operator=(const RawInput&) = delete;

  bool taken() const { return taken_; }
  // Puts the terminal's settings back once output written so far has left.
  void Restore();
  // Async-signal-safe: puts the settings of the one taken input back at once.
  static void RestoreFromSignal();

 private:
  int fd_;
  termios original_{};
  bool taken_ = false;
};

}  // namespace host
