/*
 * Talks to the X server directly for two things: asking whether the window manager supports
 * fullscreen, and writing a plain window name. Both get the display and window id from SDL through
 * OnX11, whose empty result means the window is not on X11; the query then answers true and the
 * name is not written.
 */
#include "host/sdl/x11_window.hpp"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace host::sdl {
namespace {

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

X11Window OnX11(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL fills the info only if the caller has put its version in first.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return {};
  return {info.info.x11.display, info.info.x11.window};
}

// A window id that the property `name` of `window` holds, or 0.
Window WindowProperty(Display* display, Window window, Atom name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window found = 0;
  // The length of 1 counts 32-bit units, so one id is read. A missing property or one of another
  // type fails the checks below and gives 0.
  if (XGetWindowProperty(display, window, name, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    found = *reinterpret_cast<Window*>(data);
  if (data != nullptr) XFree(data);
  return found;
}

bool ListsAtom(Display* display, Window window, Atom list, Atom wanted) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, window, list, 0, 4096, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    // Xlib returns format 32 data as an array of longs, the size of Atom, so the cast holds on
    // 64-bit systems too.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data != nullptr) XFree(data);
  return found;
}

// A window manager that died leaves its check window's id behind: reading a
// window that is gone must be an answer, not the end of the program.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

bool FullscreenRequestsHonoured(SDL_Window* window) {
  const X11Window x = OnX11(window);
  if (x.display == nullptr) return true;
  Display* display = x.display;
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  // Errors of earlier requests arrive late; this round trip brings them to the handler they belong
  // to before it is swapped.
  XSync(display, False);
  const auto previous = XSetErrorHandler(IgnoreXError);
  const Window manager = WindowProperty(display, root, check);
  // A live manager's check window names itself in the same property. If the root names a window
  // that is gone, or an id since reused by another window, the second read does not give the same
  // id.
  const bool alive = manager != 0 && WindowProperty(display, manager, check) == manager;
  XSync(display, False);
  XSetErrorHandler(previous);
  return alive && ListsAtom(display, root, supported, fullscreen);
}

void WriteStringWindowName(SDL_Window* window, std::string_view utf8_name) {
  const X11Window x = OnX11(window);
  if (x.display == nullptr) return;
  std::string name;
  for (const char c : utf8_name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      name += c;
    else if ((byte & 0xC0) != 0x80)
      name += '?';  // one for each character, none for its tail
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
  const int length = static_cast<int>(name.size());
  XChangeProperty(x.display, x.window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, length);
  XChangeProperty(x.display, x.window, XA_WM_ICON_NAME, XA_STRING, 8, PropModeReplace, bytes,
                  length);
  // Xlib buffers requests, so without this the name could wait for some later call.
  XFlush(x.display);
}

}  // namespace host::sdl
