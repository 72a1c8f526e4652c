#pragma once
// F12 and Print Screen: the picture the window shows saved as the next
// numbered PNG of the screenshot folder, and where it went told on standard
// error and, for a few seconds, in the title bar.

#include <cstdint>
#include <string>

#include "host/host.hpp"

struct SDL_Window;

namespace host::sdl {

class ScreenshotTitle {
 public:
  void Save(SDL_Window* window, const ScreenView& shown, std::int64_t now_us);
  // Gives the window its own title back once the few seconds are over.
  void RestoreIfDue(SDL_Window* window, std::int64_t now_us);
  // When the title comes back (0: it shows the window's own).
  std::int64_t restore_us() const { return restore_us_; }

 private:
  std::string own_title_;
  std::int64_t restore_us_ = 0;
};

}  // namespace host::sdl
