#pragma once
// What the X server may do to the program. An error of one request (a window
// that someone else destroyed, an event sent to a window just gone) is no
// reason to end the program, as Xlib's default handler does; a connection
// that breaks (the server gone, the client killed) ends the program the
// orderly way, with one line on standard error, never with Xlib's exit.

#include <SDL.h>

namespace host::sdl {

// Installs the handlers; call before SDL's video starts: SDL chains its own
// error handler to the one it finds and puts that one back when it ends, so
// errors that come in late (on closing) meet these too.
void GuardX11Connection();
// Has SDL hand over the X events it reads (SDL_SYSWMEVENT), for
// DestroyedFromOutside; once SDL's video is up.
void WatchX11Events();
// Whether `event` tells that another client destroyed `window` (xdotool
// windowclose, a window manager's destroy): SDL reports nothing of it.
bool DestroyedFromOutside(const SDL_Event& event, SDL_Window* window);
// SDL_DestroyWindow, and the X errors it causes (its window may be gone
// already) handled here, while the handlers above are still in place: SDL
// puts Xlib's own back when its video ends.
void DestroyWindowQuietly(SDL_Window* window);
// True once the connection has broken: no X call may be made any more.
bool X11ConnectionLost();

}  // namespace host::sdl
