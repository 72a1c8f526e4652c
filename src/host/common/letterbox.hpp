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

}  // namespace host::common
