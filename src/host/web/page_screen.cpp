/*
 * Keeps the last screen shown and paints it into an RGBA buffer when asked. Show only takes a copy
 * and marks it unseen, so several calls between two frames cost one drawing. Draw repaints just
 * the changed region and relies on the rest of the buffer still holding the previous picture.
 */
#include "host/web/page_screen.hpp"

#include <cstring>

namespace host::web {

PageScreen::PageScreen() : rgba_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight * 4) {}

void PageScreen::Show(const ScreenView& screen) {
  snapshot_.Take(screen);
  unseen_ = true;
}

bool PageScreen::NeedsDrawing(std::int64_t now_ms) const {
  if (unseen_) return true;
  // Compares the phase now with the phase last drawn, not the time passed: after two phase changes
  // the picture looks the same again and needs no drawing.
  return snapshot_.Blinks() && base::BlinkPhaseAt(now_ms) != base::BlinkPhaseAt(drawn_at_ms_);
}

namespace {

// The canvas takes bytes in the order red, green, blue, alpha.
void PutRgba(std::uint8_t* out, std::uint32_t argb) {
  out[0] = static_cast<std::uint8_t>(argb >> 16);
  out[1] = static_cast<std::uint8_t>(argb >> 8);
  out[2] = static_cast<std::uint8_t>(argb);
  out[3] = 0xFF;
}

}  // namespace

int PageScreen::Draw(std::int64_t now_ms) {
  if (!snapshot_.taken()) return 0;
  const ScreenView view = snapshot_.View();
  if (view.mode == ScreenView::Mode::kGraphics) {
    // Straight from the palette indexes, and only where the frame changed (all
    // of it after text: the copy says so at a change of mode).
    changed_region_ = base::Clip(view.changed, kFrameWidth, kFrameHeight);
    // The 16 colours are converted once per draw, so each pixel costs only a lookup and a
    // four-byte copy.
    std::uint8_t colours[16][4];
    for (int i = 0; i < 16; ++i)
      PutRgba(colours[i], common::Argb(view.palette[static_cast<std::size_t>(i)]));
    const common::Region r = changed_region_;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * kFrameWidth;
      for (std::size_t i = row + static_cast<std::size_t>(r.x);
           i < row + static_cast<std::size_t>(r.x + r.w); ++i)
        std::memcpy(&rgba_[4 * i], colours[view.pixels[i] & 15], 4);
    }
    drawn_text_ = false;
  } else {
    const std::uint32_t* picture = text_renderer_.Render(view, base::BlinkPhaseAt(now_ms));
    // The renderer's changed region counts from its own last picture. After a graphics frame, or
    // before any text was drawn, the buffer does not hold that picture, so the whole text area is
    // copied.
    changed_region_ = drawn_text_ ? text_renderer_.changed()
                                  : common::Region{0, 0, kFrameWidth, common::kTextModeHeight};
    const common::Region r = changed_region_;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * kFrameWidth;
      for (std::size_t i = row + static_cast<std::size_t>(r.x);
           i < row + static_cast<std::size_t>(r.x + r.w); ++i)
        PutRgba(&rgba_[4 * i], picture[i]);
    }
    drawn_text_ = true;
  }
  // Cleared only after painting, so that the next draw starts from what this one left in the
  // buffer.
  snapshot_.ClearChanged();
  unseen_ = false;
  drawn_at_ms_ = now_ms;
  return view.mode == ScreenView::Mode::kGraphics ? kFrameHeight : common::kTextModeHeight;
}

std::int64_t PageScreen::NextRedrawMs(std::int64_t now_ms) const {
  return snapshot_.Blinks() ? base::NextBlinkChangeMs(now_ms) : -1;
}

}  // namespace host::web
