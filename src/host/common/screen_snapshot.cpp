/*
 * Keeps its own copy of a screen, so drawing does not depend on the program's buffers. Take copies
 * the changed rectangle and merges it into the pending change, View hands out the copy with that
 * change, and ClearChanged must follow each draw or the change keeps growing.
 */
#include "host/common/screen_snapshot.hpp"

#include <algorithm>

#include "host/common/screen_render.hpp"

namespace host::common {
namespace {

// Copies the rectangle `r` of a screen `width` items wide.
template <typename T>
void CopyRect(const T* from, T* to, int width, ScreenRect r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * width;
    std::copy(from + row + r.x, from + row + r.x + r.w, to + row + r.x);
  }
}

}  // namespace

ScreenSnapshot::ScreenSnapshot() : pixels_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight) {}

void ScreenSnapshot::Take(const ScreenView& screen) {
  const bool graphics = screen.mode == ScreenView::Mode::kGraphics;
  const int width = graphics ? kFrameWidth : kTextColumns;
  const int height = graphics ? kFrameHeight : kTextRows;
  // A new palette recolours pixels whose indexes did not change, and after a mode switch the other
  // buffer is out of date, so the reported change is not enough.
  const bool whole = !taken_ || screen.mode != mode_ || (graphics && screen.palette != palette_);
  const ScreenRect change =
      whole ? ScreenRect{0, 0, width, height} : base::Clip(screen.changed, width, height);
  if (graphics) {
    CopyRect(screen.pixels, pixels_.data(), width, change);
    palette_ = screen.palette;
    blinks_ = false;
  } else {
    CopyRect(screen.cells, cells_.data(), width, change);
    cursor_column_ = screen.cursor_column;
    cursor_row_ = screen.cursor_row;
    cursor_visible_ = screen.cursor_visible;
  }
  mode_ = screen.mode;
  // View chooses its fields by mode_, so this has to come after mode_ is set.
  if (!graphics) blinks_ = TextScreenBlinks(View());
  // A whole change replaces the pending one, which may be counted in the other mode's units, cells
  // rather than pixels.
  changed_ = whole ? change : base::Union(changed_, change);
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
  view.changed = changed_;
  return view;
}

}  // namespace host::common
