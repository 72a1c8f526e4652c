/*
 * Draws bars, text and single pixels into a buffer of colour indices, one byte per pixel, and
 * merges the area each call touches into one changed rectangle. Colours stay indices from 0 to 15
 * until Palette gives their RGB values, so a new background colour rewrites no pixel. The drawing
 * calls use the colour, fill and text size set before them, which Reset puts back to their
 * defaults.
 */
#include "platform/graphics_adapter.hpp"

#include <algorithm>

#include "base/pc_palette.hpp"
#include "fonts/pc_fonts.hpp"

namespace pc {
namespace {

// The fill styles of the BGI driver, by style number.
constexpr std::array<FillPattern, 12> kFillStyles = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 0 empty (background)
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // 2 lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 3 light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // 4 slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // 5 backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // 6 light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 7 hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 8 cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // 9 interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 10 wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 close dots
}};

}  // namespace

const std::array<base::Rgb, 16>& StandardPalette() {
  return base::kPcPalette;
}

GraphicsAdapter::GraphicsAdapter() : pixels_(kScreenWidth * kScreenHeight, 0) {
  Reset();
}

void GraphicsAdapter::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  bk_colour_ = 0;
  colour_ = 15;
  fill_colour_ = 15;
  fill_pattern_ = kFillStyles[kSolidFill];
  text_size_ = 1;
  MarkAllChanged();
}

void GraphicsAdapter::SetBkColor(int colour) {
  // The mask keeps the index inside the 16 palette entries: 17 becomes 1.
  bk_colour_ = colour & 15;
  // Every pixel of index 0 shows the new colour.
  MarkAllChanged();
}

void GraphicsAdapter::SetColor(int colour) {
  colour_ = colour & 15;
}

void GraphicsAdapter::SetFillStyle(int style, int colour) {
  // An unknown style number keeps the pattern in force; the colour changes all the same.
  if (style >= 0 && style < static_cast<int>(kFillStyles.size()))
    fill_pattern_ = kFillStyles[static_cast<std::size_t>(style)];
  fill_colour_ = colour & 15;
}

void GraphicsAdapter::SetFillPattern(const FillPattern& pattern, int colour) {
  fill_pattern_ = pattern;
  fill_colour_ = colour & 15;
}

void GraphicsAdapter::Bar(int x1, int y1, int x2, int y2) {
  // The corners are put in order before clipping, which takes x1 as the left edge. A bar wholly
  // off the screen comes out of the clipping reversed and is dropped: x from -20 to -5 becomes 0
  // to -5.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  // The pattern is anchored at the screen origin; clear bits paint index 0.
  const auto colour = static_cast<std::uint8_t>(fill_colour_);
  for (int y = y1; y <= y2; ++y) {
    // The row of the pattern comes from y and the bit from x, the high bit being leftmost. With
    // style 3, the pixel at x 13, y 2 takes row 2 (0x04) and mask 0x80 >> 5 (0x04), so it is
    // painted in the fill colour.
    const std::uint8_t row = fill_pattern_[static_cast<std::size_t>(y & 7)];
    std::uint8_t* line = &pixels_[Index(0, y)];
    for (int x = x1; x <= x2; ++x) line[x] = (row & (0x80 >> (x & 7))) ? colour : std::uint8_t{0};
  }
  MarkChanged(x1, y1, x2, y2);
}

void GraphicsAdapter::SetTextStyle(int font, int direction, int size) {
  // Only the default bitmap font, written horizontally, is used by the program.
  (void)font;
  (void)direction;
  text_size_ = std::clamp(size, 1, 10);
}

// Expects its corners in order and leaves the marking to OutTextXY, which calls it for each set
// dot and marks the whole text once. A block off the screen leaves the loops empty.
void GraphicsAdapter::FillBlock(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) pixels_[Index(x, y)] = colour;
}

void GraphicsAdapter::OutTextXY(int x, int y, std::string_view text) {
  const int n = text_size_;
  const auto colour = static_cast<std::uint8_t>(colour_);
  int glyph_x = x;
  for (char c : text) {
    // The cast keeps characters above 127 from becoming negative indices.
    const auto& glyph = fonts::kFont8x8[static_cast<std::uint8_t>(c)];
    // Only set dots are drawn, so the picture shows through between them. At size 2, dot 3 of a
    // character at x 100 covers columns 106 and 107.
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx)
        if (glyph[gy] & (0x80 >> gx))
          FillBlock(glyph_x + gx * n, y + gy * n, glyph_x + gx * n + n - 1, y + gy * n + n - 1,
                    colour);
    glyph_x += 8 * n;
  }
  // By now glyph_x is one past the last cell: two characters of size 1 at x 100 mark columns 100
  // to 115.
  if (!text.empty()) MarkChanged(x, y, glyph_x - 1, y + 8 * n - 1);
}

void GraphicsAdapter::PutPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  pixels_[Index(x, y)] = static_cast<std::uint8_t>(colour & 15);
  MarkChanged(x, y, x, y);
}

void GraphicsAdapter::MarkChanged(int x1, int y1, int x2, int y2) {
  // Both corners belong to the area, hence the + 1: columns 3 to 5 are 3 wide. Text may run past
  // the screen, so the area is clipped before it is merged.
  changed_ = base::Union(
      changed_, base::Clip({x1, y1, x2 - x1 + 1, y2 - y1 + 1}, kScreenWidth, kScreenHeight));
}

std::array<base::Rgb, 16> GraphicsAdapter::Palette() const {
  // This is a copy, so the shared standard palette stays as it is when entry 0 is replaced.
  auto palette = StandardPalette();
  palette[0] = StandardPalette()[static_cast<std::size_t>(bk_colour_)];
  return palette;
}

}  // namespace pc
