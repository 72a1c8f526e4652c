/*
 * Encodes graphics frames straight from their indexes and palette, while text screens are first
 * rendered to pixels.
 */
#include "host/common/screenshot.hpp"

#include <vector>

#include "host/common/screen_render.hpp"
#include "host/png/png_encoder.hpp"

namespace host::common {

std::string ScreenshotPng(const ScreenView& screen) {
  if (screen.mode == ScreenView::Mode::kGraphics)
    return png::EncodeIndexed(kFrameWidth, kFrameHeight, screen.pixels,
                              std::vector<Rgb>(screen.palette.begin(), screen.palette.end()));
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTextModeWidth) * kTextModeHeight);
  // The pitch equals the width, leaving no gaps between rows, as EncodeArgb is given no pitch.
  RenderText(screen, base::BlinkPhase{}, pixels.data(), kTextModeWidth);
  return png::EncodeArgb(kTextModeWidth, kTextModeHeight, pixels.data());
}

}  // namespace host::common
