/*
 * Turns graphics frames and text screens into 32-bit pixels, finds what differs between two
 * pictures, and scales part of a picture into a box. RenderText paints the cells one by one, then
 * lets CursorCell decide whether RenderTextCursor paints over one of them. Nothing is kept between
 * calls: the caller owns the buffers, and every pitch counts pixels, not bytes.
 */
#include "host/common/screen_render.hpp"

#include <algorithm>
#include <vector>

#include "base/pc_palette.hpp"
#include "fonts/pc_fonts.hpp"

namespace host::common {
bool TextScreenBlinks(const ScreenView& text) {
  if (text.cursor_visible) return true;
  for (int i = 0; i < kTextColumns * kTextRows; ++i)
    if (base::Blinks(text.cells[i].attribute)) return true;
  return false;
}

void RenderGraphics(const std::uint8_t* indexes, const std::array<Rgb, 16>& palette,
                    std::uint32_t* out, int pitch, Region region) {
  std::uint32_t colours[16];
  // The palette is converted once per call, so the pixel loop is only a table lookup.
  for (int i = 0; i < 16; ++i) colours[i] = Argb(palette[static_cast<std::size_t>(i)]);
  region = base::Clip(region, kFrameWidth, kFrameHeight);
  for (int y = region.y; y < region.y + region.h; ++y) {
    const std::uint8_t* row = indexes + y * kFrameWidth;
    std::uint32_t* dest = out + static_cast<std::ptrdiff_t>(y) * pitch;
    // The mask keeps any index byte within the 16 colours.
    for (int x = region.x; x < region.x + region.w; ++x) dest[x] = colours[row[x] & 15];
  }
}

void RenderTextCell(TextCell cell, bool blinking_on, std::uint32_t* out, int pitch) {
  const std::uint32_t fg = Argb(base::PcColour(base::Foreground(cell.attribute)));
  const std::uint32_t bg = Argb(base::PcColour(base::Background(cell.attribute)));
  const bool glyph_shown = !base::Blinks(cell.attribute) || blinking_on;
  const std::uint8_t* glyph = fonts::kFont8x16[cell.character];
  for (int row = 0; row < 16; ++row) {
    // In the off phase an empty row pattern stands in for the glyph, so the loop below paints pure
    // background. Bit 7 is the leftmost dot: 0x81 lights columns 0 and 7.
    const unsigned bits = glyph_shown ? glyph[row] : 0u;
    std::uint32_t* dest = out + static_cast<std::ptrdiff_t>(row) * pitch;
    for (int x = 0; x < 8; ++x) dest[x] = (bits & (0x80u >> x)) ? fg : bg;
  }
}

void RenderText(const ScreenView& text, base::BlinkPhase phase, std::uint32_t* out, int pitch) {
  for (int row = 0; row < kTextRows; ++row)
    for (int column = 0; column < kTextColumns; ++column)
      RenderTextCell(text.cells[row * kTextColumns + column], phase.blinking_on,
                     out + static_cast<std::ptrdiff_t>(row) * 16 * pitch + column * 8, pitch);
  // The cursor goes last, since painting its cell afterwards would erase it.
  if (CursorCell(text, phase) >= 0) RenderTextCursor(text, out, pitch);
}

int CursorCell(const ScreenView& text, base::BlinkPhase phase) {
  const bool on_screen = text.cursor_column >= 0 && text.cursor_column < kTextColumns &&
                         text.cursor_row >= 0 && text.cursor_row < kTextRows;
  if (!text.cursor_visible || !phase.cursor_on || !on_screen) return -1;
  return text.cursor_row * kTextColumns + text.cursor_column;
}

// The cursor must be on the screen, as its position indexes the cells unchecked; RenderText makes
// sure of that through CursorCell.
void RenderTextCursor(const ScreenView& text, std::uint32_t* out, int pitch) {
  // The cursor is drawn in the foreground colour of the cell under it.
  const TextCell under = text.cells[text.cursor_row * kTextColumns + text.cursor_column];
  const std::uint32_t colour = Argb(base::PcColour(base::Foreground(under.attribute)));
  for (int line = base::kCursorFirstRow; line <= base::kCursorLastRow; ++line) {
    std::uint32_t* dest = out + static_cast<std::ptrdiff_t>(text.cursor_row * 16 + line) * pitch +
                          text.cursor_column * 8;
    for (int x = 0; x < 8; ++x) dest[x] = colour;
  }
}

}  // namespace host::common

namespace host::common {

Region ChangedRegion(const std::uint32_t* a, const std::uint32_t* b, int width, int height) {
  int top = -1, bottom = -1, left = width, right = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* ra = a + static_cast<std::ptrdiff_t>(y) * width;
    const std::uint32_t* rb = b + static_cast<std::ptrdiff_t>(y) * width;
    // Equal rows are skipped whole, so top and bottom come only from rows that differ.
    if (std::equal(ra, ra + width, rb)) continue;
    if (top < 0) top = y;
    bottom = y;
    // Neither scan needs a bounds check: the row is known to differ somewhere, and both stop there
    // at the latest.
    int x0 = 0;
    while (ra[x0] == rb[x0]) ++x0;
    int x1 = width - 1;
    while (ra[x1] == rb[x1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  if (top < 0) return {};
  // Right and bottom are inclusive, hence the + 1: a single differing pixel at (5, 7) gives {5, 7,
  // 1, 1}.
  return {left, top, right - left + 1, bottom - top + 1};
}

Region ScaleNearest(const std::uint32_t* src, int src_w, int src_h, Region source_region,
                    std::uint32_t* dst, int dst_pitch, Region box) {
  if (box.empty() || source_region.empty()) return {};
  // The source pixel under the centre of destination pixel d: (2d + 1) s / 2D.
  auto source_x = [&](int dx) {
    return static_cast<int>((2 * std::int64_t{dx} + 1) * src_w / (2 * std::int64_t{box.w}));
  };
  auto source_y = [&](int dy) {
    return static_cast<int>((2 * std::int64_t{dy} + 1) * src_h / (2 * std::int64_t{box.h}));
  };
  // The destination pixels whose centres fall in the region: the first d with
  // source(d) >= start, up to the last with source(d) < end.
  auto first_at_or_after = [](int start, int s, int d) {
    // Smallest dx with (2 dx + 1) s >= 2 start d.
    const std::int64_t n = 2 * std::int64_t{start} * d - s;
    // Division rounded up. Scaling 640 to 1280 with start 10 gives n = 24960, and 24960 / 1280 =
    // 19.5 becomes 20; pixel 20 samples source 10, while 19 still samples 9.
    return static_cast<int>(n <= 0 ? 0 : (n + 2 * s - 1) / (2 * s));
  };
  const int dx0 = first_at_or_after(source_region.x, src_w, box.w);
  const int dx1 =
      std::min(box.w, first_at_or_after(source_region.x + source_region.w, src_w, box.w));
  const int dy0 = first_at_or_after(source_region.y, src_h, box.h);
  const int dy1 =
      std::min(box.h, first_at_or_after(source_region.y + source_region.h, src_h, box.h));
  // Shrinking can leave a region with no pixel centre in it: from 640 to 320 only odd columns are
  // sampled, so column 10 alone yields 5 for both ends.
  if (dx0 >= dx1 || dy0 >= dy1) return {};

  std::vector<int> columns(static_cast<std::size_t>(dx1 - dx0));
  // The column mapping is the same for every row, so its divisions are done once.
  for (int dx = dx0; dx < dx1; ++dx) columns[static_cast<std::size_t>(dx - dx0)] = source_x(dx);
  // No source row is -1, so the first row is sampled and previous_row is set before it is read.
  int previous_sy = -1;
  const std::uint32_t* previous_row = nullptr;
  for (int dy = dy0; dy < dy1; ++dy) {
    const int sy = source_y(dy);
    std::uint32_t* row = dst + static_cast<std::ptrdiff_t>(box.y + dy) * dst_pitch + box.x + dx0;
    if (sy == previous_sy) {
      // Rows repeat whole: copy the one above.
      std::copy(previous_row, previous_row + (dx1 - dx0), row);
    } else {
      const std::uint32_t* source_row = src + static_cast<std::ptrdiff_t>(sy) * src_w;
      for (std::size_t i = 0; i < columns.size(); ++i) row[i] = source_row[columns[i]];
    }
    previous_sy = sy;
    previous_row = row;
  }
  return {box.x + dx0, box.y + dy0, dx1 - dx0, dy1 - dy0};
}

}  // namespace host::common
