/*
 * Saves the shown screen as a PNG and puts the outcome in the window's title for four seconds.
 * Save changes the title and sets restore_us_; RestoreIfDue must then be called with times from
 * the same clock to change it back.
 */
#include "host/sdl/screenshot_title.hpp"

#include <SDL2/SDL.h>

#include <cstdio>

#include "base/cp437.hpp"
#include "host/common/screenshot.hpp"
#include "host/posix/screenshot_files.hpp"
#include "host/sdl/game_window.hpp"

namespace host::sdl {
namespace {

// How long the title bar tells where a screenshot went.
constexpr std::int64_t kScreenshotTitleUs = 4'000'000;

}  // namespace

void ScreenshotTitle::Save(SDL_Window* window, const ScreenView& shown, std::int64_t now_us) {
  const std::string png = common::ScreenshotPng(shown);
  std::string note;
  const SavedScreenshot saved = SaveScreenshot(ScreenshotFolder(&note), png);
  // The paths come from the environment and user-dirs.dirs: shown, never obeyed.
  if (!note.empty()) std::fprintf(stderr, "palominka: %s\n", base::PrintableUtf8(note).c_str());
  const std::string shown_path = base::PrintableUtf8(saved.path);
  std::string title;
  if (saved.saved) {
    std::fprintf(stderr, "palominka: screenshot saved as %s\n", shown_path.c_str());
    // Only the file name fits the title's purpose: "/a/b.png" gives "b.png".
    title = "screenshot saved as " + saved.path.substr(saved.path.rfind('/') + 1);
  } else {
    std::fprintf(stderr, "palominka: no screenshot saved in %s: %s\n", shown_path.c_str(),
                 saved.error.c_str());
    title = "no screenshot saved: " + saved.error;
  }
  // Read only when no note is showing; a second screenshot within the four seconds would otherwise
  // take the first one's note for the window's own title.
  if (restore_us_ == 0) own_title_ = SDL_GetWindowTitle(window);
  SetWindowTitle(window, own_title_ + " - " + title);
  restore_us_ = now_us + kScreenshotTitleUs;
}

void ScreenshotTitle::RestoreIfDue(SDL_Window* window, std::int64_t now_us) {
  if (restore_us_ == 0 || now_us < restore_us_) return;
  SetWindowTitle(window, own_title_);
  restore_us_ = 0;
}

}  // namespace host::sdl
