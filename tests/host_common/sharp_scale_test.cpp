// The sharp scaling: whole blocks with blended edges, read back at the blocks'
// centres, and partial redraws equal to whole ones.

#include "host/common/sharp_scale.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "host/common/letterbox.hpp"
#include "host/common/screen_render.hpp"
#include "support/block_centres.hpp"

namespace {

using host::common::PictureBox;
using host::common::Rect;
using host::common::Region;
using host::common::ScaleMode;
using host::common::ScaleSharp;

// The hardest picture for a scaler: every pixel a random PC colour.
std::vector<std::uint32_t> Noise(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(w) * h);
  for (std::uint32_t& p : frame)
    p = host::common::Argb(base::PcColour(static_cast<int>(random() % 16)));
  return frame;
}

struct Output {
  int w, h;
  std::vector<std::uint32_t> pixels;
  Output(int width, int height)
      : w(width), h(height), pixels(static_cast<std::size_t>(width) * height, 0xFF000000u) {}
};

Region AsRegion(Rect r) {
  return {r.x, r.y, r.w, r.h};
}

struct Case {
  int width, height;
  ScaleMode mode;
  int source_h;  // 480 graphics, 400 text mode
};

// At whole factors of 2 and more every block's centre is the frame's own
// colour, the frame rebuilt exactly; below 2 some one-pixel blocks are blends.
TEST(ScaleSharp, BlockCentresGiveTheFrameBack) {
  const Case cases[] = {
      {1920, 1080, ScaleMode::kSharp, 480}, {1920, 1080, ScaleMode::kFill, 480},
      {1920, 1080, ScaleMode::kSharp, 400}, {3840, 2160, ScaleMode::kSharp, 480},
      {1280, 960, ScaleMode::kSharp, 480},  {1366, 768, ScaleMode::kSharp, 480},
      {1366, 768, ScaleMode::kFill, 480},   {1000, 700, ScaleMode::kSharp, 480},
      {1000, 700, ScaleMode::kFill, 400},   {640, 480, ScaleMode::kSharp, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " "
                                    << host::common::ScaleModeName(c.mode) << " " << c.source_h);
    const std::vector<std::uint32_t> frame = Noise(640, c.source_h, 7);
    Output out(c.width, c.height);
    const Rect box = PictureBox(c.width, c.height, c.mode);
    ScaleSharp(frame.data(), 640, c.source_h, {0, 0, 640, c.source_h}, out.pixels.data(), out.w,
               AsRegion(box));
    const testing_support::BlockCentres centres = testing_support::CompareBlockCentres(
        frame.data(), 640, c.source_h, out.pixels.data(), out.w, box);
    const bool whole = box.w >= 2 * 640 && box.h >= 2 * c.source_h;
    if (whole || (box.w == 640 && box.h == c.source_h)) {
      EXPECT_EQ(centres.exact, centres.total);
    } else {
      // Random pixels are the worst case: the game's pictures are made of runs.
      EXPECT_GE(centres.nearest * 100, centres.total * 94)
          << centres.nearest << " of " << centres.total;
      std::printf(
          "%d x %d %s: %.2f %% of block centres nearest to their colour\n", c.width, c.height,
          host::common::ScaleModeName(c.mode).data(),
          100.0 * static_cast<double>(centres.nearest) / static_cast<double>(centres.total));
    }
    // The bars stay black.
    for (int y = 0; y < out.h; ++y)
      for (int x = 0; x < out.w; ++x)
        if (x < box.x || x >= box.x + box.w || y < box.y || y >= box.y + box.h) {
          ASSERT_EQ(out.pixels[static_cast<std::size_t>(y) * out.w + x], 0xFF000000u);
        }
  }
}

// Along a row of alternating black and white pixels, each frame pixel is a
// run of pure colour of the whole factor's length or one less or more, with
// at most one blended pixel between two runs.
// (Below a factor of 2 a block may be all edge: the block centres say how
// much of the frame is still seen.)
TEST(ScaleSharp, BlocksAreWholeOrWholePlusOneWithOnlyEdgesBlended) {
  for (const int width : {2560, 1999, 1920, 1440, 1400, 1333, 1280}) {
    SCOPED_TRACE(width);
    std::vector<std::uint32_t> row(640);
    for (int x = 0; x < 640; ++x)
      row[static_cast<std::size_t>(x)] = x % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    Output out(width, 1);
    ScaleSharp(row.data(), 640, 1, {0, 0, 640, 1}, out.pixels.data(), out.w, {0, 0, width, 1});
    const int factor = width / 640;
    int blended_in_a_row = 0, blended = 0, run = 0, runs = 0;
    std::uint32_t previous = 0;
    for (const std::uint32_t p : out.pixels) {
      const bool pure = p == 0xFFFFFFFFu || p == 0xFF000000u;
      if (pure && p == previous) {
        ++run;
      } else {
        if (run > 0) {
          ++runs;
          ASSERT_LE(run, factor + 1);
          if (runs > 1 && pure) {
            ASSERT_GE(run, factor - 1);
          }
        }
        run = pure ? 1 : 0;
      }
      blended_in_a_row = pure ? 0 : blended_in_a_row + 1;
      ASSERT_LE(blended_in_a_row, 1);
      blended += pure ? 0 : 1;
      previous = p;
    }
    EXPECT_EQ(runs + (run > 0), 640);
    // Blocks of uneven widths are evened out at their edges; whole factors
    // need no blending.
    if (width % 640 == 0) {
      EXPECT_EQ(blended, 0);
    } else {
      EXPECT_GT(blended, 0);
    }
  }
}

// A picture redrawn only where it changed equals the picture drawn whole, at
// the blended edges around the change too.
TEST(ScaleSharp, ChangedRegionRedrawsEqualWholeOnes) {
  const std::vector<std::uint32_t> before = Noise(640, 480, 1);
  std::vector<std::uint32_t> after = before;
  const Region change{100, 50, 37, 21};
  const std::vector<std::uint32_t> patch = Noise(640, 480, 2);
  for (int y = change.y; y < change.y + change.h; ++y)
    for (int x = change.x; x < change.x + change.w; ++x)
      after[static_cast<std::size_t>(y) * 640 + x] = patch[static_cast<std::size_t>(y) * 640 + x];
  for (const Rect box :
       {Rect{240, 0, 1440, 1080}, Rect{171, 0, 1024, 768}, Rect{0, 0, 1000, 700}}) {
    SCOPED_TRACE(testing::Message() << box.w << " x " << box.h);
    Output partial(box.x + box.w, box.h), whole(box.x + box.w, box.h);
    ScaleSharp(before.data(), 640, 480, {0, 0, 640, 480}, partial.pixels.data(), partial.w,
               AsRegion(box));
    const Region drawn =
        ScaleSharp(after.data(), 640, 480, change, partial.pixels.data(), partial.w, AsRegion(box));
    ScaleSharp(after.data(), 640, 480, {0, 0, 640, 480}, whole.pixels.data(), whole.w,
               AsRegion(box));
    EXPECT_EQ(partial.pixels, whole.pixels);
    EXPECT_LT(drawn.w, box.w / 10);
    EXPECT_LT(drawn.h, box.h / 10);
  }
}

}  // namespace
