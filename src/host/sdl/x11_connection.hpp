#pragma once
// What the X server may do to the program. An error of one request (a window
// that someone else destroyed, an event sent to a window just gone) is no
// reason to end the program, as Xlib's default handler does; a connection
// that breaks (the server gone, the client killed) ends the program the
// orderly way, with one line on standard error, never with Xlib's exit.

namespace host::sdl {

// Installs the handlers; call on the window's thread once SDL's X11 video is
// up (SDL installs handlers of its own while it starts).
void GuardX11Connection();
// True once the connection has broken: no X call may be made any more.
bool X11ConnectionLost();

}  // namespace host::sdl
