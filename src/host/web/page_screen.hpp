#pragma once
// The picture on the page's canvas: a copy of the last screen the program
// showed (so it stays when the program has ended), drawn as RGBA bytes when the
// page asks for a frame. The graphics frame is 640 x 480, text mode 640 x 400
// (the page shows both at 4:3).

#include <cstdint>
#include <vector>

#include "host/common/screen_render.hpp"
#include "host/common/screen_snapshot.hpp"
#include "host/common/text_screen_renderer.hpp"
#include "host/host.hpp"

namespace host::web {

class PageScreen {
 public:
  PageScreen();
  // Keeps a copy of `screen`; the page draws it at its next animation frame.
  void Show(const ScreenView& screen);
  // Whether a frame should be drawn: something new, or a blink phase changed.
  bool NeedsDrawing(std::int64_t now_ms) const;
  // Draws the picture as it looks at `now_ms` into rgba() and returns its
  // height in pixels (width 640), or 0 when nothing has been shown yet.
  int Draw(std::int64_t now_ms);
  const std::uint8_t* rgba() const { return rgba_.data(); }
  // The part of rgba() that the last Draw changed: what the program changed
  // since the draw before, and the cells the cursor and the blink phase touch.
  common::Region changed() const { return changed_region_; }
  // When a blinking text screen next changes, or -1 when nothing blinks.
  std::int64_t NextRedrawMs(std::int64_t now_ms) const;

 private:
  common::ScreenSnapshot snapshot_;
  bool unseen_ = false;  // a picture shown but not drawn yet
  std::int64_t drawn_at_ms_ = 0;
  bool drawn_text_ = false;  // rgba_ holds a text screen of text_renderer_
  common::TextScreenRenderer text_renderer_;
  common::Region changed_region_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace host::web
