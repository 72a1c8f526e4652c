#include "host/web/page_screen.hpp"

#include <algorithm>

namespace host::web {

PageScreen::PageScreen()
    : argb_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight),
      rgba_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight * 4) {}

void PageScreen::Show(const ScreenView& screen) {
  snapshot_.Take(screen);
  unseen_ = true;
}

bool PageScreen::NeedsDrawing(std::int64_t now_ms) const {
  if (unseen_) return true;
  return snapshot_.Blinks() && common::BlinkPhaseAt(now_ms) != common::BlinkPhaseAt(drawn_at_ms_);
}

int PageScreen::Draw(std::int64_t now_ms) {
  if (!snapshot_.taken()) return 0;
  const ScreenView view = snapshot_.View();
  const std::uint32_t* picture = argb_.data();
  int height = kFrameHeight;
  if (view.mode == ScreenView::Mode::kGraphics) {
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
  return snapshot_.Blinks() ? common::NextBlinkChangeMs(now_ms) : -1;
}

}  // namespace host::web
