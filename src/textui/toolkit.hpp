#pragma once
// The text-window toolkit: its start-up notice, colours, the cursor, writing at
// a cell, fitting a text to a width, framed windows that open with an expanding
// animation, the closing banner and the keyboard flush.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace palominka {

// The pause after each step of the window-opening animation.
extern std::uint16_t frameStepDelayMs;

// The characters of one frame style, code page 437.
struct FrameStyle {
  std::uint8_t horizontal;
  std::uint8_t topRight;
  std::uint8_t vertical;
  std::uint8_t bottomRight;
  std::uint8_t bottomLeft;
  std::uint8_t topLeft;
};
// Styles 1..4 at indexes 0..3: double lines; single horizontal and double
// vertical; double horizontal and single vertical; single lines.
extern const std::array<FrameStyle, 4> FrameStyleTable;

// The toolkit's own start-up step: its notice and a half-second wait.
void ToolkitStartup();

// -1 leaves that colour as it is.
void SetColours(std::int16_t background, std::int16_t foreground);
// Shows or hides the cursor through the display BIOS, keeping its size.
void SetCursorVisible(bool visible);
// `count` blanks, at most 80; none for 0 or less.
std::string Blanks(std::int16_t count);
// `text` padded with blanks (by at most 80) or cut to `width` characters.
std::string PadOrCut(std::string_view text, std::int16_t width);
// Writes `text` from the cell (column, row) of the current window.
void WriteAt(std::int16_t column, std::int16_t row, std::string_view text);

// Opens a framed window with corners (x1, y1) and (x2, y2) on the screen, frame
// style 1..4, `title` on its top edge; the text window becomes its inside.
void OpenFramedWindow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                      std::string_view title, std::int16_t style);
// Clears the current window and prints the one-line banner in its second row.
void ShowClosingBanner(std::string_view title, std::string_view year);

// Discards every buffered keystroke.
void FlushKeyboard();

}  // namespace palominka
