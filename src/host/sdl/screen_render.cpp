/*
 * Turns screens into 32-bit pixels and works out the blinking of text. Graphics go through a
 * 16-colour palette; text is drawn cell by cell from an 8x16 font, with the cursor laid over it
 * last. The blink functions share BlinkStep, so the phase drawn and the moment of its next change
 * agree. Each pitch is counted in pixels, not bytes.
 */
#include "host/sdl/screen_render.hpp"

#include "fonts/pc_fonts.hpp"

namespace host::sdl {
namespace {

constexpr Rgb kTextColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// A VGA frame in text mode lasts 1/70.086 s; the blink counters count frames.
constexpr double kVgaFrameMs = 1000.0 / 70.086;
constexpr int kCursorFrames = 8;

// A step is 8 frames, about 114.15 ms, so 300 ms lies in step 2.
std::int64_t BlinkStep(std::int64_t ms) {
  return static_cast<std::int64_t>(static_cast<double>(ms) / (kVgaFrameMs * kCursorFrames));
}

}  // namespace

Rgb TextColour(int index) {
  return kTextColours[index & 15];
}

BlinkPhase BlinkPhaseAt(std::int64_t ms) {
  const std::int64_t step = BlinkStep(ms);
  // The first value flips with each step, the second with every other one: steps 0 to 3 give
  // on/on, off/on, on/off and off/off.
  return {step % 2 == 0, step / 2 % 2 == 0};
}

std::int64_t NextBlinkChangeMs(std::int64_t ms) {
  const std::int64_t step = BlinkStep(ms);
  // The cast can land just before the change, which the loop puts right: from 0 it gives 114,
  // still in step 0, and the loop moves on to 115. A caller that waits until then is sure to find
  // a new phase.
  auto change =
      static_cast<std::int64_t>(static_cast<double>(step + 1) * kVgaFrameMs * kCursorFrames);
  while (BlinkStep(change) <= step) ++change;
  return change;
}

bool TextScreenBlinks(const ScreenView& text) {
  if (text.cursor_visible) return true;
  for (int i = 0; i < kTextColumns * kTextRows; ++i)
    if (text.cells[i].attribute & 0x80) return true;
  return false;
}

void RenderGraphics(const std::uint8_t* indexes, const std::array<Rgb, 16>& palette,
                    std::uint32_t* out, int pitch) {
  std::uint32_t colours[16];
  // Converted once for the whole frame; the mask below keeps each index inside these 16.
  for (int i = 0; i < 16; ++i) colours[i] = Argb(palette[static_cast<std::size_t>(i)]);
  for (int y = 0; y < kFrameHeight; ++y) {
    const std::uint8_t* row = indexes + y * kFrameWidth;
    std::uint32_t* dest = out + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < kFrameWidth; ++x) dest[x] = colours[row[x] & 15];
  }
}

void RenderTextCell(TextCell cell, bool blinking_on, std::uint32_t* out, int pitch) {
  const std::uint32_t fg = Argb(TextColour(cell.attribute & 0x0F));
  // Three bits only, since the top bit means blinking: attribute 0x9E is colour 14 on colour 1,
  // blinking.
  const std::uint32_t bg = Argb(TextColour(cell.attribute >> 4 & 0x07));
  const bool glyph_shown = (cell.attribute & 0x80) == 0 || blinking_on;
  const std::uint8_t* glyph = fonts::kFont8x16[cell.character];
  for (int row = 0; row < 16; ++row) {
    // In the hidden phase the row has no bits set, so the whole cell becomes background.
    const unsigned bits = glyph_shown ? glyph[row] : 0u;
    std::uint32_t* dest = out + static_cast<std::ptrdiff_t>(row) * pitch;
    for (int x = 0; x < 8; ++x) dest[x] = (bits & (0x80u >> x)) ? fg : bg;
  }
}

void RenderText(const ScreenView& text, BlinkPhase phase, std::uint32_t* out, int pitch) {
  for (int row = 0; row < kTextRows; ++row)
    for (int column = 0; column < kTextColumns; ++column)
      RenderTextCell(text.cells[row * kTextColumns + column], phase.blinking_on,
                     out + static_cast<std::ptrdiff_t>(row) * 16 * pitch + column * 8, pitch);
  // Checked before the cell under the cursor is read, as a position outside the screen would index
  // past the cells.
  const bool on_screen = text.cursor_column >= 0 && text.cursor_column < kTextColumns &&
                         text.cursor_row >= 0 && text.cursor_row < kTextRows;
  if (!text.cursor_visible || !phase.cursor_on || !on_screen) return;
  // The cursor is drawn in the foreground colour of the cell under it.
  const TextCell under = text.cells[text.cursor_row * kTextColumns + text.cursor_column];
  const std::uint32_t colour = Argb(TextColour(under.attribute & 0x0F));
  // The last row is included. The bar is solid even where the cell's own character is blinked off.
  for (int line = kCursorFirstRow; line <= kCursorLastRow; ++line) {
    std::uint32_t* dest = out + static_cast<std::ptrdiff_t>(text.cursor_row * 16 + line) * pitch +
                          text.cursor_column * 8;
    for (int x = 0; x < 8; ++x) dest[x] = colour;
  }
}

}  // namespace host::sdl
