#pragma once
// Text screens drawn one after another into a picture of its own, drawing
// again only the cells the screen says changed (its `changed` cells) and those
// that the cursor or the blink phase touch: the title screen, where a dozen
// cells change every 20 ms, costs a dozen cells a step instead of 2,000. The
// picture is always what RenderText would draw, provided each screen's
// `changed` holds every cell that differs from the screen drawn before it.

#include <cstdint>
#include <vector>

#include "host/common/screen_render.hpp"

namespace host::common {

class TextScreenRenderer {
 public:
  // The picture of `text` in `phase`: 640 x 400 pixels, 640 to a row; valid
  // until the next call.
  const std::uint32_t* Render(const ScreenView& text, base::BlinkPhase phase);
  // The pixels that the last Render drew again (empty when none changed).
  Region changed() const { return changed_; }

 private:
  std::vector<std::uint32_t> pixels_ =
      std::vector<std::uint32_t>(static_cast<std::size_t>(kTextModeWidth) * kTextModeHeight);
  base::BlinkPhase phase_{};
  int cursor_cell_ = -1;
  bool drawn_ = false;
  Region changed_;
};

}  // namespace host::common
