/*
 * Computes the picture's rectangle within an output and converts scale modes to and from their
 * names. PictureBox picks the rule for the mode and leaves the arithmetic to FitFourThree or
 * WholeScaleThatFits.
 */
#include "host/common/letterbox.hpp"

#include <algorithm>
#include <cstdint>

#include "host/host.hpp"

namespace host::common {

Rect FitFourThree(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // For 1920 x 1080, 5760 >= 4320, so the height limits: the box is 1440 x 1080 at x = 240.
  Rect r;
  // Compare 4 h with 3 w to stay in integers.
  if (std::int64_t{width} * 3 >= std::int64_t{height} * 4) {
    r.h = height;
    r.w = static_cast<int>(std::int64_t{height} * 4 / 3);
  } else {
    r.w = width;
    r.h = static_cast<int>(std::int64_t{width} * 3 / 4);
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

int WholeScaleThatFits(int width, int height) {
  return std::max(1, std::min(width / kFrameWidth, height / kFrameHeight));
}

std::optional<ScaleMode> ParseScaleMode(std::string_view name) {
  // Matching against ScaleModeName keeps the spellings in one place.
  for (const ScaleMode mode : {ScaleMode::kSharp, ScaleMode::kInteger, ScaleMode::kFill})
    if (name == ScaleModeName(mode)) return mode;
  return std::nullopt;
}

std::string_view ScaleModeName(ScaleMode mode) {
  switch (mode) {
    case ScaleMode::kSharp:
      return "sharp";
    case ScaleMode::kInteger:
      return "integer";
    case ScaleMode::kFill:
      return "fill";
  }
  return "sharp";
}

std::optional<ScaleMode> ScaleModeOfEnvironmentValue(const char* value) {
  if (value == nullptr) return std::nullopt;
  if (std::string_view(value) == "stretch") return ScaleMode::kSharp;
  return ParseScaleMode(value);
}

Rect PictureBox(int width, int height, ScaleMode mode) {
  if (width <= 0 || height <= 0) return {};
  if (mode == ScaleMode::kFill) return {0, 0, width, height};
  // Integer mode needs this fallback because WholeScaleThatFits never goes below 1, which would
  // overflow a smaller output. At 1920 x 1080 the scale is min(3, 2) = 2, giving 1280 x 960 at
  // (320, 60).
  if (mode == ScaleMode::kSharp || width < kFrameWidth || height < kFrameHeight)
    return FitFourThree(width, height);
  const int scale = WholeScaleThatFits(width, height);
  const int w = kFrameWidth * scale;
  const int h = kFrameHeight * scale;
  return {(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace host::common
