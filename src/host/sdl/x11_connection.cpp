/*
 * Replaces Xlib's two process-wide error handlers and deals with windows that vanish. Errors of
 * single requests are swallowed; a broken connection sets a flag, asks the program to end and
 * parks the thread that met it. The flag is atomic because other threads may read it.
 */
#include "host/sdl/x11_connection.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>

#include "host/posix/ending_signals.hpp"

namespace host::sdl {
namespace {

std::atomic<bool> connection_lost{false};

int IgnoreRequestError(Display*, XErrorEvent*) {
  return 0;
}

// Xlib ends the process when this returns, so it never does: the thread that
// met the broken connection waits here while the program ends its own way.
int OnConnectionLost(Display*) {
  if (!connection_lost.exchange(true)) {
    static constexpr char kReason[] = "palominka: the connection to the display was lost\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kReason, sizeof kReason - 1);
    RequestEnd();
  }
  // A handled signal makes pause return, hence the loop.
  for (;;) ::pause();
}

}  // namespace

void GuardX11Connection() {
  XSetErrorHandler(IgnoreRequestError);
  XSetIOErrorHandler(OnConnectionLost);
}

void WatchX11Events() {
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool DestroyedFromOutside(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT || window == nullptr || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  // The union member is valid only after the subsystem check above. Other windows' DestroyNotify
  // events may arrive too, so the id is compared below.
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
         x.xdestroywindow.window == info.info.x11.window;
}

bool X11ConnectionLost() {
  return connection_lost.load();
}

void DestroyWindowQuietly(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  Display* display = nullptr;
  // The display must be read before the window is destroyed, as it is looked up through the
  // window.
  if (!connection_lost.load() && SDL_GetWindowWMInfo(window, &info) &&
      info.subsystem == SDL_SYSWM_X11)
    display = info.info.x11.display;
  SDL_DestroyWindow(window);
  if (display != nullptr) XSync(display, False);
}

}  // namespace host::sdl
