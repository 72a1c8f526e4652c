#pragma once
// The one look of every panel of the game screen: a solid 2-pixel frame in c4
// around an interior filled with one of four 8 x 8 patterns.

#include <array>
#include <cstdint>

#include "platform/graphics_adapter.hpp"

namespace palominka {

// Patterns 1..4 (element 0 unused): 1 solid, 2 unused by the game, 3 the
// title column, 4 the reel frame and the reel windows as laid out.
extern const std::array<pc::FillPattern, 5> PanelPatterns;
inline constexpr int kSolidPattern = 1;
inline constexpr int kTitleColumnPattern = 3;
inline constexpr int kReelPattern = 4;

// Fills (x1, y1)-(x2, y2) with `pattern` in `colour` and frames it 2 pixels
// wide in c4. Leaves the interior's pattern and colour as the current fill.
void DrawFramedPanel(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::uint16_t colour, int pattern);

}  // namespace palominka
