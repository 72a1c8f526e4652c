#include "host/sdl/x11_connection.hpp"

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
  for (;;) ::pause();
}

}  // namespace

void GuardX11Connection() {
  XSetErrorHandler(IgnoreRequestError);
  XSetIOErrorHandler(OnConnectionLost);
}

bool X11ConnectionLost() {
  return connection_lost.load();
}

}  // namespace host::sdl
