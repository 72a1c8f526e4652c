#pragma once
// The program's window, on SDL2: the graphics frame and the text screen (VGA
// text mode) at 4:3 with sharp pixels, the keyboard and the mouse.
//
// All of SDL's video work happens on a thread of the window's own: it waits
// for events, turns them into the program's input, and draws and presents the
// latest picture at most once per display refresh. The program's thread only
// hands over pictures and takes input, so a slow present never holds up its
// 1 ms pauses. The window opens on the first Show.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/common/window_state.hpp"
#include "host/native/native_parts.hpp"

namespace host {

class SdlDisplay : public Display {
 public:
  SdlDisplay();
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // A display is there (DISPLAY or WAYLAND_DISPLAY set, and SDL starts a real
  // video driver on it); asked once, then remembered.
  bool Available() override;
  // Hands `screen` to the window; it is on the screen within one refresh.
  bool Show(const ScreenView& screen) override;
  void Close() override;
  bool IsOpen() override;
  void Pump(std::vector<InputEvent>& events) override;
  int InputFd() override;
  int MsUntilInput() override;
  // SDL always has a pointer when it has a window.
  bool HasMouse() override { return Available(); }

  // One present, for measuring: the number of the picture (counting Show
  // calls from 1), when Show handed it over, when the window's thread began
  // drawing it and when the present returned (steady clock, microseconds).
  struct PresentRecord {
    std::uint64_t picture = 0;
    std::int64_t shown_us = 0;
    std::int64_t started_us = 0;
    std::int64_t presented_us = 0;
  };
  // The presents since the last call (the latest 4096 at most).
  std::vector<PresentRecord> TakePresentRecords();
  // The refresh rate presents are paced by (the display's, or 60 Hz).
  int RefreshHz();

  // Before the first Show: where the window opens (a place off every screen
  // is not taken, a size is held to the usable screen), whether fullscreen,
  // and the scale mode. The volume is the speaker's, not read here.
  void Configure(const common::WindowState& state);
  // The window as it is or was left: its last place and size in a window,
  // whether it was fullscreen, its scale mode; no placement when it never
  // opened.
  common::WindowState CurrentState();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
