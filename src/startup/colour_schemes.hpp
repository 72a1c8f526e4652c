#pragma once
// The colour model: drawing code names one of 16 logical colour slots, c0..c15,
// which are filled from the row of the ColourSchemeTable for a display driver.

#include <array>
#include <cstdint>

namespace palominka {

// logicalColour[j] is slot cj: a palette index in graphics, a console colour in
// text mode.
extern std::array<std::int16_t, 16> logicalColour;

// One row of 16 entries for each driver number 1..10.
extern const std::int8_t ColourSchemeTable[10][16];

void SelectColourScheme(std::int16_t driver);
void ResetLogicalColours();

}  // namespace palominka
