/*
 * Creates the game's SDL window and switches it between windowed and fullscreen. OpenGameWindow
 * measures the desktop, picks a default or remembered place and prepares the new window for use.
 * FullscreenToggle keeps its own record of the state, because fullscreen is made in one of two
 * ways and must be undone in the same way.
 */
#include "host/sdl/game_window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "host/common/letterbox.hpp"
#include "host/host.hpp"
#include "host/sdl/window_icon.hpp"
#include "host/sdl/x11_window.hpp"

namespace host::sdl {
namespace {

// Room left on the desktop for the window's title bar and frame when the
// default size is chosen.
constexpr int kDecorationAllowance = 48;

// The installed icon's picture, for the window list and the title bar.
void SetIcon(SDL_Window* window) {
  // The surface only borrows the icon's pixels, and SDL_SetWindowIcon makes its own copy, so the
  // surface can be freed straight away. If it cannot be made, the window goes without an icon.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
      kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// A remembered place and size on the screen as it is now.
SDL_Rect RememberedPlace(const common::WindowPlacement& p, const SDL_Rect& usable) {
  // The inner std::max keeps the upper bound from falling below the lower one on a tiny screen,
  // which std::clamp does not allow.
  SDL_Rect place{p.x, p.y,
                 std::clamp(p.width, kFrameWidth / 2, std::max(kFrameWidth / 2, usable.w)),
                 std::clamp(p.height, kFrameHeight / 2, std::max(kFrameHeight / 2, usable.h))};
  // Only the top left corner is tested, with the far edges excluded: on a usable area 1920 wide
  // from 0, x = 1919 stays and x = 1920 centres the window both ways.
  const bool on_screen =
      p.x >= usable.x && p.y >= usable.y && p.x < usable.x + usable.w && p.y < usable.y + usable.h;
  if (!on_screen) place.x = place.y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  return place;
}

}  // namespace

SDL_Window* OpenGameWindow(const std::optional<common::WindowPlacement>& placement) {
  // One frame's size is the last resort, when neither the usable area nor the desktop mode can be
  // read.
  SDL_Rect desktop{0, 0, kFrameWidth, kFrameHeight};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) desktop = {0, 0, mode.w, mode.h};
  }
  const int scale = common::WholeScaleThatFits(desktop.w, desktop.h - kDecorationAllowance);
  SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                 kFrameWidth * scale, kFrameHeight * scale};
  if (placement) place = RememberedPlace(*placement, desktop);
  SDL_Window* window = SDL_CreateWindow("Palominka", place.x, place.y, place.w, place.h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return nullptr;
  WriteStringWindowName(window, "Palominka");
  SetIcon(window);
  // The same half-frame minimum that RememberedPlace holds a stored size to.
  SDL_SetWindowMinimumSize(window, kFrameWidth / 2, kFrameHeight / 2);
  // The game never shows a pointer.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return window;
}

void SetWindowTitle(SDL_Window* window, const std::string& utf8_title) {
  SDL_SetWindowTitle(window, utf8_title.c_str());
  WriteStringWindowName(window, utf8_title);
}

std::int64_t RefreshPeriodUs(SDL_Window* window) {
  SDL_DisplayMode mode;
  // SDL gives a rate of 0 when it is unknown, which must not become a divisor. The division drops
  // fractions: 60 Hz gives 16666, 144 Hz 6944.
  if (window != nullptr && SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
    return 1000000 / mode.refresh_rate;
  return 1000000 / 60;
}

std::optional<common::WindowPlacement> FullscreenToggle::WindowedPlacement(
    SDL_Window* window) const {
  // SDL's own flag is asked as well, so that a screen-sized place is not handed out as the
  // window's own.
  if (window == nullptr || fullscreen_ || covering_screen_ ||
      (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0)
    return std::nullopt;
  common::WindowPlacement p;
  SDL_GetWindowPosition(window, &p.x, &p.y);
  SDL_GetWindowSize(window, &p.width, &p.height);
  return p;
}

void FullscreenToggle::Toggle(SDL_Window* window) {
  fullscreen_ = !fullscreen_;
  if (fullscreen_ && !FullscreenRequestsHonoured(window)) {
    // SDL would take the window for the screen's size while it stays as it
    // is: the window covers the screen itself instead.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) {
      // Nothing has been moved yet, so taking the flag back leaves the window as it was.
      fullscreen_ = false;
      return;
    }
    // Read before the window is moved, since these values are the only way back to its old place.
    SDL_GetWindowPosition(window, &windowed_x_, &windowed_y_);
    SDL_GetWindowSize(window, &windowed_w_, &windowed_h_);
    covering_screen_ = true;
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
  } else if (covering_screen_) {
    // Leaving follows covering_screen_, not a new question to the window manager: fullscreen_ is
    // false by now, so the first condition stops before asking.
    covering_screen_ = false;
    SDL_SetWindowSize(window, windowed_w_, windowed_h_);
    SDL_SetWindowPosition(window, windowed_x_, windowed_y_);
  } else {
    SDL_SetWindowFullscreen(window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
}

}  // namespace host::sdl
