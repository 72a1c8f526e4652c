#include "host/sdl/sdl_init.hpp"

#include <cstdlib>
#include <mutex>

namespace host::sdl {
namespace {

std::mutex sdl_mutex;
int users = 0;

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Set before SDL starts any thread of its own: SDL2's hints take no lock.
void SetHints() {
  // Only the display server that is named is tried: with a stale DISPLAY, SDL
  // would go on to Wayland, whose library complains on standard error.
  if (EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (EnvSet("WAYLAND_DISPLAY") && !EnvSet("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  // Ctrl+C and the other signals are the terminal's to handle.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Sharp pixels: nearest neighbour whenever a texture is scaled.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The software renderer draws into the window's own buffer (MIT-SHM on X),
  // not through a GL texture that would load a GL driver for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Presents are paced by the display itself and must not wait for the monitor.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A windowed game leaves the desktop's compositor alone.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Palominka");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "PC speaker");
}

}  // namespace

bool AcquireSdl(Uint32 subsystem) {
  std::lock_guard lock(sdl_mutex);
  if (users == 0) SetHints();
  if (SDL_InitSubSystem(subsystem) != 0) {
    if (users == 0) SDL_Quit();
    return false;
  }
  ++users;
  return true;
}

void ReleaseSdl(Uint32 subsystem) {
  std::lock_guard lock(sdl_mutex);
  SDL_QuitSubSystem(subsystem);
  if (--users == 0) SDL_Quit();
}

}  // namespace host::sdl
