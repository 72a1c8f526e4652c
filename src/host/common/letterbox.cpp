#include "host/common/letterbox.hpp"

#include <algorithm>

#include "host/host.hpp"

namespace host::common {

Rect FitFourThree(int width, int height) {
  if (width <= 0 || height <= 0) return {};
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

Rect PictureBox(int width, int height, Scaling scaling) {
  if (scaling == Scaling::kStretch || width < kFrameWidth || height < kFrameHeight)
    return FitFourThree(width, height);
  const int scale = WholeScaleThatFits(width, height);
  const int w = kFrameWidth * scale;
  const int h = kFrameHeight * scale;
  return {(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace host::common
