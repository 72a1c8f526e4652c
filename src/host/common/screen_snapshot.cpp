#include "host/common/screen_snapshot.hpp"

#include <algorithm>

#include "host/common/screen_render.hpp"

namespace host::common {

ScreenSnapshot::ScreenSnapshot() : pixels_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight) {}

void ScreenSnapshot::Take(const ScreenView& screen) {
  mode_ = screen.mode;
  if (mode_ == ScreenView::Mode::kGraphics) {
    std::copy(screen.pixels, screen.pixels + pixels_.size(), pixels_.begin());
    palette_ = screen.palette;
    blinks_ = false;
  } else {
    std::copy(screen.cells, screen.cells + cells_.size(), cells_.begin());
    cursor_column_ = screen.cursor_column;
    cursor_row_ = screen.cursor_row;
    cursor_visible_ = screen.cursor_visible;
    blinks_ = TextScreenBlinks(screen);
  }
  taken_ = true;
}

ScreenView ScreenSnapshot::View() const {
  ScreenView view;
  view.mode = mode_;
  if (mode_ == ScreenView::Mode::kGraphics) {
    view.pixels = pixels_.data();
    view.palette = palette_;
  } else {
    view.cells = cells_.data();
    view.cursor_column = cursor_column_;
    view.cursor_row = cursor_row_;
    view.cursor_visible = cursor_visible_;
  }
  return view;
}

}  // namespace host::common
