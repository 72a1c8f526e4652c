#pragma once
// Where the 4:3 picture goes in a window of any size: pure arithmetic. The
// window, the browser page and the tests all take the box from here.

#include <optional>
#include <string_view>

namespace host::common {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The largest 4:3 rectangle centred in an output of `width` x `height` pixels;
// the rest are the black bars.
Rect FitFourThree(int width, int height);

// The largest whole-number scale of 640 x 480 that fits in `width` x `height`
// (at least 1).
int WholeScaleThatFits(int width, int height);

// How the picture fills a window or a screen of any size.
enum class ScaleMode {
  // The largest 4:3 box that fits. Every frame pixel is a block of whole or
  // whole-plus-one device pixels with only the blocks' edges blended
  // (ScaleSharp).
  kSharp,
  // The largest whole-number multiple of 640 x 480 that fits, centred: every
  // frame pixel is the same square of device pixels. An output smaller than
  // 640 x 480 gets the largest 4:3 box instead.
  kInteger,
  // The whole output, whatever its shape, drawn as sharp mode draws its box.
  kFill,
};
inline constexpr ScaleMode kDefaultScaleMode = ScaleMode::kSharp;

// "sharp", "integer", "fill"; nothing for any other text.
std::optional<ScaleMode> ParseScaleMode(std::string_view name);
std::string_view ScaleModeName(ScaleMode mode);
// The value of PALOMINKA_SCALE (null when unset): a mode's name, or
// "stretch", the old name of sharp; nothing for anything else.
std::optional<ScaleMode> ScaleModeOfEnvironmentValue(const char* value);

// Where the picture goes in an output of `width` x `height` device pixels.
// Text mode fills the same box as graphics, as a VGA monitor showed its 400
// lines over the height of 480.
Rect PictureBox(int width, int height, ScaleMode mode);

}  // namespace host::common
