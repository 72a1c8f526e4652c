#pragma once
// The pictures the window shows, as 32-bit pixels (0xAARRGGBB): the graphics
// frame through its palette, and the text screen drawn the way a VGA draws
// 80 x 25 text mode (640 x 400 dots, the 8 x 16 font). No SDL here.

#include <cstdint>

#include "base/vga_text_timing.hpp"
#include "host/host.hpp"

namespace host::common {

inline constexpr int kTextModeWidth = kTextColumns * 8;  // 640
inline constexpr int kTextModeHeight = kTextRows * 16;   // 400

constexpr std::uint32_t Argb(Rgb c) {
  return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

// Whether anything on the text screen blinks (a visible cursor or a cell with
// the blink bit), so that it needs redrawing as time passes.
bool TextScreenBlinks(const ScreenView& text);

// One cell of text mode, 8 x 16 pixels, at `out`: its glyph in the foreground
// colour (bits 0..3) on the background (bits 4..6). Bit 7 makes the glyph blink:
// in the off phase only the background shows.
void RenderTextCell(TextCell cell, bool blinking_on, std::uint32_t* out, int pitch);

// The whole text screen, 640 x 400 pixels, with the cursor when it is visible
// and lit.
void RenderText(const ScreenView& text, base::BlinkPhase phase, std::uint32_t* out, int pitch);
// The cell (row * 80 + column) the cursor is drawn on in `phase`, or -1 when
// it is hidden, unlit or off the screen.
int CursorCell(const ScreenView& text, base::BlinkPhase phase);
// The cursor over the cell at its position, whatever the phase.
void RenderTextCursor(const ScreenView& text, std::uint32_t* out, int pitch);

}  // namespace host::common

namespace host::common {

// A rectangle of source pixels.
using Region = ScreenRect;

// The pixels of `region` (of 640 x 480) at the same place of `out`; `pitch`
// counts pixels per row of `out`.
void RenderGraphics(const std::uint8_t* indexes, const std::array<Rgb, 16>& palette,
                    std::uint32_t* out, int pitch,
                    Region region = {0, 0, kFrameWidth, kFrameHeight});

// The bounding box of the pixels that differ between two pictures of
// `width` x `height` (empty when they are the same).
Region ChangedRegion(const std::uint32_t* a, const std::uint32_t* b, int width, int height);

// Nearest-neighbour scaling of a `src_w` x `src_h` picture onto the rectangle
// (`box_x`, `box_y`, `box_w`, `box_h`) of `dst`, each destination pixel taking
// the source pixel under its centre. Only the destination pixels that show
// `source_region` are written; the region they cover is returned as
// destination x, y, w, h.
Region ScaleNearest(const std::uint32_t* src, int src_w, int src_h, Region source_region,
                    std::uint32_t* dst, int dst_pitch, Region box);

}  // namespace host::common
