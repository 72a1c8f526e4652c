#pragma once
// The parts a host on a real machine is made of: the program's window (when a
// display is there), the terminal it was started from, and the speaker.

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/host.hpp"
#include "host/posix/event_loop.hpp"

namespace host {

// The program's window: graphics, and text mode drawn with the VGA font.
class Display {
 public:
  virtual ~Display() = default;
  // Whether a window can be opened at all (a display is there).
  virtual bool Available() = 0;
  // Shows `screen` in the window, opening it first when needed. False when it
  // declined for now (too soon after the last present) or could not open.
  virtual bool Show(const ScreenView& screen) = 0;
  // Closes the window.
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  virtual void Pump(std::vector<InputEvent>& events) = 0;
  // A descriptor that becomes readable when new input arrives (Pump makes it
  // unreadable again), and how many ms until input is ready to be pumped: 0
  // now, -1 when none is waiting. A wait for input watches both.
  virtual int InputFd() = 0;
  virtual int MsUntilInput() = 0;
  virtual bool HasMouse() = 0;
};

// The terminal the program was started from; as a part of the host's event
// wait, its input (and a screen still settling) ends the wait.
class Terminal : public EventSource {
 public:
  virtual ~Terminal() = default;
  // Whether someone may be reading it: standard input or output is a terminal.
  // A program started from a desktop launcher has neither.
  virtual bool Watched() = 0;
  // Plain line output, code page 437 bytes with '\n' line ends.
  virtual void WriteLines(std::string_view cp437_bytes) = 0;
  virtual void WriteError(std::string_view text) = 0;
  // Full-screen text drawn in the terminal (when there is no window).
  virtual bool Show(const ScreenView& text_screen) = 0;
  virtual void Pump(std::vector<InputEvent>& events) = 0;
  virtual bool HasMouse() = 0;
  // Restores the terminal and leaves the last text screen in it as lines.
  virtual void Finish(const ScreenView& last_text_screen, bool text_screen_used) = 0;
};

// The PC speaker: a square wave whose edges are stamped with program time.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Tone(std::int64_t at_ms, base::SpeakerTone tone) = 0;
  // The program ends on a request from outside (its window was closed, a
  // signal came): what is still to be played is dropped rather than waited
  // for, so that the end comes at once.
  virtual void DropUnplayed() {}
};

class SilentSpeaker : public Speaker {
 public:
  void Tone(std::int64_t, base::SpeakerTone) override {}
};

}  // namespace host
