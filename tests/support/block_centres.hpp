#pragma once
// Reads a picture back out of a scaled window: the device pixel at the centre
// of every frame pixel's block, against the frame itself.

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "base/pc_palette.hpp"
#include "host/common/letterbox.hpp"

namespace testing_support {

struct BlockCentres {
  long total = 0;
  long exact = 0;    // the frame's colour itself
  long nearest = 0;  // nearest to the frame's colour of the 16 PC colours
};

inline int NearestPcColour(std::uint32_t argb) {
  int best = 0;
  long best_distance = std::numeric_limits<long>::max();
  for (int i = 0; i < 16; ++i) {
    const base::Rgb c = base::PcColour(i);
    const long dr = static_cast<long>((argb >> 16) & 0xFF) - c.r;
    const long dg = static_cast<long>((argb >> 8) & 0xFF) - c.g;
    const long db = static_cast<long>(argb & 0xFF) - c.b;
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) best_distance = distance, best = i;
  }
  return best;
}

// `frame` is `src_w` x `src_h` 0xAARRGGBB pixels of PC colours; `window` has
// rows `pitch` pixels apart and shows the frame in `box`.
inline BlockCentres CompareBlockCentres(const std::uint32_t* frame, int src_w, int src_h,
                                        const std::uint32_t* window, int pitch,
                                        host::common::Rect box) {
  BlockCentres result;
  for (int sy = 0; sy < src_h; ++sy) {
    const long dy = box.y + (2L * sy + 1) * box.h / (2L * src_h);
    for (int sx = 0; sx < src_w; ++sx) {
      const long dx = box.x + (2L * sx + 1) * box.w / (2L * src_w);
      const std::uint32_t want = frame[static_cast<long>(sy) * src_w + sx] | 0xFF000000u;
      const std::uint32_t got = window[dy * pitch + dx] | 0xFF000000u;
      ++result.total;
      if (got == want) ++result.exact;
      if (NearestPcColour(got) == NearestPcColour(want)) ++result.nearest;
    }
  }
  return result;
}

}  // namespace testing_support
