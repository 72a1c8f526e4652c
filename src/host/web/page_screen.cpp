#include "host/web/page_screen.hpp"

#include <algorithm>

namespace host::web {

PageScreen::PageScreen()
    : pixels_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight),
      argb_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight),
      rgba_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight * 4) {}

void PageScreen::Show(const ScreenView& screen) {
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
    blinks_ = common::TextScreenBlinks(screen);
  }
  shown_ = true;
  unseen_ = true;
}

ScreenView PageScreen::View() const {
  ScreenView view;
  view.mode = mode_;
  view.pixels = pixels_.data();
  view.palette = palette_;
  view.cells = cells_.data();
  view.cursor_column = cursor_column_;
  view.cursor_row = cursor_row_;
  view.cursor_visible = cursor_visible_;
  return view;
}

bool PageScreen::NeedsDrawing(std::int64_t now_ms) const {
  if (unseen_) return true;
  return shown_ && blinks_ && common::BlinkPhaseAt(now_ms) != common::BlinkPhaseAt(drawn_at_ms_);
}

int PageScreen::Draw(std::int64_t now_ms) {
  if (!shown_) return 0;
  const ScreenView view = View();
  const std::uint32_t* picture = argb_.data();
  int height = kFrameHeight;
  if (mode_ == ScreenView::Mode::kGraphics) {
    common::RenderGraphics(view.pixels, view.palette, argb_.data(), kFrameWidth);
    changed_region_ = {0, 0, kFrameWidth, kFrameHeight};
    drawn_text_ = false;
  } else {
    height = common::kTextModeHeight;
    picture = text_renderer_.Render(view, common::BlinkPhaseAt(now_ms));
    changed_region_ = drawn_text_ ? text_renderer_.changed()
                                  : common::Region{0, 0, kFrameWidth, common::kTextModeHeight};
    drawn_text_ = true;
  }
  // The canvas takes bytes in the order red, green, blue, alpha.
  for (int y = changed_region_.y; y < changed_region_.y + changed_region_.h; ++y) {
    for (int x = changed_region_.x; x < changed_region_.x + changed_region_.w; ++x) {
      const auto i = static_cast<std::size_t>(y) * kFrameWidth + static_cast<std::size_t>(x);
      const std::uint32_t c = picture[i];
      rgba_[4 * i] = static_cast<std::uint8_t>(c >> 16);
      rgba_[4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
      rgba_[4 * i + 2] = static_cast<std::uint8_t>(c);
      rgba_[4 * i + 3] = 0xFF;
    }
  }
  unseen_ = false;
  drawn_at_ms_ = now_ms;
  return height;
}

std::int64_t PageScreen::NextRedrawMs(std::int64_t now_ms) const {
  return shown_ && blinks_ ? common::NextBlinkChangeMs(now_ms) : -1;
}

}  // namespace host::web
