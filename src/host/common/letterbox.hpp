#pragma once
// Where the 4:3 picture goes in a window of any size: pure arithmetic.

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
enum class Scaling {
  // The largest whole-number multiple of 640 x 480 that fits, centred, so that
  // every pixel of the game is the same square of screen pixels; an output
  // smaller than 640 x 480 gets the largest 4:3 rectangle instead.
  kWholeNumber,
  // The largest 4:3 rectangle (FitFourThree).
  kStretch,
};

// Where the picture goes in an output of `width` x `height` pixels. Text mode
// fills the same rectangle as graphics, as a VGA monitor showed its 400 lines
// over the height of 480.
Rect PictureBox(int width, int height, Scaling scaling);

}  // namespace host::common
