#pragma once
// The game's window on the screen: opened at the largest whole-number size
// that fits the desktop, with the game's icon and no pointer; its title; the
// refresh rate presents are paced by; and fullscreen on and off.

#include <cstdint>
#include <optional>
#include <string>

#include "host/common/window_state.hpp"

struct SDL_Window;

namespace host::sdl {

// Opens the window (hidden pointer, text input on) at `placement`, held to
// the usable screen as it is now (a size no larger, a top left on it, or
// else centred), or by default centred at the largest whole-number size that
// fits; nullptr when SDL cannot.
SDL_Window* OpenGameWindow(const std::optional<common::WindowPlacement>& placement);
// The title bar's text, readable by every X tool too.
void SetWindowTitle(SDL_Window* window, const std::string& utf8_title);
// One refresh of the display the window is on, in microseconds (60 Hz when
// the display does not say).
std::int64_t RefreshPeriodUs(SDL_Window* window);

// Alt+Enter and F11: fullscreen on the window's display and back to the
// window's own size and place.
class FullscreenToggle {
 public:
  void Toggle(SDL_Window* window);
  bool fullscreen() const { return fullscreen_; }
  // The window's place and size while it is a window; nothing while it is
  // fullscreen.
  std::optional<common::WindowPlacement> WindowedPlacement(SDL_Window* window) const;

 private:
  bool fullscreen_ = false;
  // Fullscreen made by covering the screen with the window, where no window
  // manager would act on the request; the window's place to go back to.
  bool covering_screen_ = false;
  int windowed_x_ = 0, windowed_y_ = 0, windowed_w_ = 0, windowed_h_ = 0;
};

}  // namespace host::sdl
