// The framed panel: a 2-pixel c4 frame around an interior filled with one of
// the four panel patterns.

#include <gtest/gtest.h>

#include "game/game_state.hpp"
#include "platform/pc.hpp"
#include "screen/panels.hpp"
#include "screen/picture.hpp"
#include "startup/colour_schemes.hpp"
#include "support/run_game.hpp"

namespace {

using picture::At;
using picture::Rect;

constexpr int kFrameColour = 4;  // c4 with the VGA scheme
constexpr int kGround = 6;       // what the screen shows before the panel

// The screen after DrawFramedPanel on a solid ground of kGround.
picture::Frame DrawnPanel(const Rect& r, int colour, int pattern) {
  return testing_support::RunOnMachine([&] {
           palominka::ZeroFillGlobals();
           palominka::SelectColourScheme(pc::kVgaDriver);
           pc::SetFillStyle(pc::kSolidFill, kGround);
           pc::Bar(0, 0, 639, 479);
           palominka::DrawFramedPanel(
               static_cast<std::int16_t>(r.x1), static_cast<std::int16_t>(r.y1),
               static_cast<std::int16_t>(r.x2), static_cast<std::int16_t>(r.y2),
               static_cast<std::uint16_t>(colour), pattern);
         })
      .frame;
}

TEST(FramedPanel, FrameIsTheTwoPixelBandAroundThePanel) {
  const Rect panels[] = {
      {20, 20, 260,
       140},  // the score box: frame on columns 18, 19, 261, 262, rows 18, 19, 141, 142
      {300, 200, 300, 200},  // a single pixel
      {0, 1, 10, 477},       // frame partly off the screen, clipped
  };
  for (const Rect& p : panels) {
    const picture::Frame frame = DrawnPanel(p, 9, 1);
    const Rect outer{p.x1 - 2, p.y1 - 2, p.x2 + 2, p.y2 + 2};
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const int expected = picture::Inside(p, x, y)       ? 9
                             : picture::Inside(outer, x, y) ? kFrameColour
                                                            : kGround;
        wrong += At(frame, x, y) != expected;
      }
    EXPECT_EQ(wrong, 0) << "panel " << p.x1 << "," << p.y1 << "-" << p.x2 << "," << p.y2;
  }
}

TEST(FramedPanel, PatternsShowIndexZeroInTheirClearBits) {
  // Rows top first, bit 7 leftmost; anchored at the screen origin.
  const std::uint8_t patterns[5][8] = {
      {},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0x36, 0x49, 0x55, 0x22, 0x22, 0x55, 0x49, 0x36},
      {0x66, 0x99, 0x66, 0x99, 0x66, 0x99, 0x66, 0x99},
      {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E},
  };
  const Rect p{37, 43, 70, 61};  // not aligned to the 8 x 8 cell
  for (int pattern = 1; pattern <= 4; ++pattern) {
    const picture::Frame frame = DrawnPanel(p, 5, pattern);
    int wrong = 0;
    for (int y = p.y1; y <= p.y2; ++y)
      for (int x = p.x1; x <= p.x2; ++x) {
        const bool set = patterns[pattern][y % 8] & (0x80 >> (x % 8));
        wrong += At(frame, x, y) != (set ? 5 : 0);
      }
    EXPECT_EQ(wrong, 0) << "pattern " << pattern;
    EXPECT_EQ(picture::NotOfColour(frame, {p.x1 - 2, p.y1 - 2, p.x2 + 2, p.y1 - 1}, kFrameColour),
              0)
        << "the frame is solid c4 whatever the pattern, " << pattern;
  }
}

}  // namespace
