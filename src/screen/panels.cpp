/*
 * Draws a panel as two overlapping bars, reading the frame colour from logicalColour at each call,
 * so a colour scheme has to be selected beforehand.
 */
#include "screen/panels.hpp"

#include "platform/pc.hpp"
#include "startup/colour_schemes.hpp"

namespace palominka {

const std::array<pc::FillPattern, 5> PanelPatterns = {{
    {},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x36, 0x49, 0x55, 0x22, 0x22, 0x55, 0x49, 0x36},
    {0x66, 0x99, 0x66, 0x99, 0x66, 0x99, 0x66, 0x99},
    {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E},
}};

void DrawFramedPanel(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::uint16_t colour, int pattern) {
  // The frame is what the interior leaves of a solid block 2 pixels larger.
  pc::SetFillPattern(PanelPatterns[1], logicalColour[4]);
  // With x1 = 20 and x2 = 260 this bar spans 18 to 262; drawn after the interior, it would cover
  // it.
  pc::Bar(x1 - 2, y1 - 2, x2 + 2, y2 + 2);
  pc::SetFillPattern(PanelPatterns[static_cast<std::size_t>(pattern)], colour);
  pc::Bar(x1, y1, x2, y2);
}

}  // namespace palominka
