/*
 * Each test builds its own GraphicsAdapter, sets a fill or text style, draws, and reads pixels
 * back through Pixel or colours through Palette. The style stays in force until it is set again,
 * so it has to be set before the Bar or OutTextXY that should use it. Pixels expected to be 0
 * where nothing was drawn rely on a new adapter starting with a screen of index 0.
 */
#include "platform/graphics_adapter.hpp"

#include <gtest/gtest.h>

#include "fonts/pc_fonts.hpp"

namespace {

using pc::GraphicsAdapter;

constexpr pc::FillPattern kSolid = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr pc::FillPattern kCheck = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

TEST(GraphicsAdapter, BarIncludesBothCornersAndNothingMore) {
  GraphicsAdapter g;
  g.SetFillPattern(kSolid, 4);
  g.Bar(20, 30, 25, 33);
  EXPECT_EQ(g.Pixel(20, 30), 4);
  EXPECT_EQ(g.Pixel(25, 33), 4);
  EXPECT_EQ(g.Pixel(19, 30), 0);
  EXPECT_EQ(g.Pixel(26, 33), 0);
  EXPECT_EQ(g.Pixel(20, 29), 0);
  EXPECT_EQ(g.Pixel(25, 34), 0);
}

TEST(GraphicsAdapter, BarIsClippedToTheScreen) {
  GraphicsAdapter g;
  g.SetFillPattern(kSolid, 14);
  g.Bar(-5, -5, 640, 480);  // one pixel beyond the right and bottom edges
  EXPECT_EQ(g.Pixel(0, 0), 14);
  EXPECT_EQ(g.Pixel(639, 479), 14);
  g.SetFillPattern(kSolid, 3);
  g.Bar(700, 10, 800, 20);  // wholly off the screen: nothing
  g.Bar(630, 470, 700, 500);
  EXPECT_EQ(g.Pixel(639, 479), 3);
  // One pixel up and left of the last bar's corner, so it must still show the 14 of the first
  // fill.
  EXPECT_EQ(g.Pixel(629, 469), 14);
}

TEST(GraphicsAdapter, PatternIsAnchoredAtTheScreenOriginAndPaintsIndexZeroInClearBits) {
  GraphicsAdapter g;
  // Index 9 goes down first so that a clear pattern bit, which must paint 0, can be told from a
  // pixel left alone.
  g.SetFillPattern(kSolid, 9);
  g.Bar(0, 0, 639, 479);
  g.SetFillPattern(kCheck, 5);
  g.Bar(3, 5, 12, 14);
  for (int y = 5; y <= 14; ++y)
    for (int x = 3; x <= 12; ++x) {
      // At (3, 5) row 5 is 0x55 and the mask 0x80 >> 3 = 0x10 is set in it, so 5 is expected; at
      // (4, 5) the mask 0x08 is clear, so 0.
      const bool set = kCheck[static_cast<std::size_t>(y % 8)] & (0x80 >> (x % 8));
      EXPECT_EQ(g.Pixel(x, y), set ? 5 : 0) << x << "," << y;
    }
  EXPECT_EQ(g.Pixel(2, 5), 9);
}

TEST(GraphicsAdapter, CrossHatchStyleHasItsRows) {
  GraphicsAdapter g;
  g.SetFillStyle(pc::kCrossHatchFill, 14);
  g.Bar(0, 0, 7, 7);
  const std::uint8_t rows[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(g.Pixel(x, y), (rows[y] & (0x80 >> x)) ? 14 : 0);
}

TEST(GraphicsAdapter, BackgroundColourChangesWhatIndexZeroShows) {
  GraphicsAdapter g;
  EXPECT_EQ(g.Palette()[0], pc::StandardPalette()[0]);
  g.SetBkColor(7);
  EXPECT_EQ(g.Palette()[0], (base::Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(g.Palette()[7], (base::Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(g.Palette()[12], (base::Rgb{0xFF, 0x55, 0x55}));
}

// The text cell of a glyph at size n is 8n x 8n and only its set pixels change.
TEST(GraphicsAdapter, TextGlyphsAreMagnifiedBlocksOfTheFont) {
  for (int size : {1, 2, 3, 5, 7}) {
    GraphicsAdapter g;
    g.SetFillPattern(kSolid, 2);
    g.Bar(0, 0, 639, 479);
    g.SetColor(12);
    g.SetTextStyle(0, 0, size);
    // The hex escape ends at H, which is no hex digit, so the string is two characters: glyph 3
    // and the letter.
    g.OutTextXY(100, 50, "\x03H");
    const auto& heart = fonts::kFont8x8[3];
    const auto& letter = fonts::kFont8x8['H'];
    for (int y = 0; y < 8 * size; ++y)
      for (int x = 0; x < 16 * size; ++x) {
        const auto& glyph = x < 8 * size ? heart : letter;
        // At size 3 a cell is 24 pixels wide: x = 30 falls in the letter, at 30 % 24 = 6, which is
        // glyph column 6 / 3 = 2.
        const int gx = (x % (8 * size)) / size, gy = y / size;
        const bool set = glyph[gy] & (0x80 >> gx);
        ASSERT_EQ(g.Pixel(100 + x, 50 + y), set ? 12 : 2)
            << "size " << size << " at " << x << "," << y;
      }
    EXPECT_EQ(g.Pixel(100 + 16 * size, 50), 2);
    EXPECT_EQ(g.Pixel(100, 50 + 8 * size), 2);
  }
}

TEST(GraphicsAdapter, PutPixelOutsideTheScreenIsIgnored) {
  GraphicsAdapter g;
  g.PutPixel(-1, 0, 5);
  g.PutPixel(640, 479, 5);
  g.PutPixel(639, 479, 5);
  EXPECT_EQ(g.Pixel(639, 479), 5);
  EXPECT_EQ(g.Pixel(0, 0), 0);
}

}  // namespace
