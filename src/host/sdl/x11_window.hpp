#pragma once
// What SDL leaves out about a window on an X display: whether anyone acts on a
// fullscreen request, and a window name that every X tool can read. Elsewhere
// (Wayland) both are the display server's business and these do nothing.

#include <SDL.h>

#include <string_view>

namespace host::sdl {

// False only on X without a window manager that supports _NET_WM_STATE_FULLSCREEN:
// there a fullscreen request changes SDL's idea of the window's size, but not
// the window.
bool FullscreenRequestsHonoured(SDL_Window* window);

// Writes WM_NAME and WM_ICON_NAME as STRING, the type X defines for them, after
// SDL_SetWindowTitle: SDL writes them in the encoding of the locale, which
// under a UTF-8 locale is a type that xdotool and xprop do not read as a name.
// Characters beyond ASCII become "?" there; _NET_WM_NAME keeps them.
void WriteStringWindowName(SDL_Window* window, std::string_view utf8_name);

}  // namespace host::sdl
