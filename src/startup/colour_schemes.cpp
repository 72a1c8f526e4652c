/*
 * Holds the shared slot array that drawing code reads and the table that fills it.
 * SelectColourScheme copies one row over all 16 slots; before that, and after ResetLogicalColours,
 * every slot is 0.
 */
#include "startup/colour_schemes.hpp"

namespace palominka {

std::array<std::int16_t, 16> logicalColour{};

const std::int8_t ColourSchemeTable[10][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 13, 14, 15},  // 1 CGA
    {0, 1, 2, 3, 2, 2, 6, 7, 8, 11, 14, 1, 0, 0, 0, 0},      // 2 MCGA
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 13, 14, 15},  // 3 EGA
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 13, 14, 15},  // 4 EGA64
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 13, 14, 15},  // 5 EGAMono
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 13, 14, 15},  // 6 IBM8514
    {0, 0, 0, 3, 0, 0, 0, 0, 0, 9, 10, 11, 15, 13, 0, 1},    // 7 HercMono
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 13, 14, 15},  // 8 ATT400
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 13, 14, 15},  // 9 VGA
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 13, 14, 15},  // 10 PC3270
};

void SelectColourScheme(std::int16_t driver) {
  // A number outside the table leaves the slots as they were.
  if (driver < 1 || driver > 10) return;  // detection only ever reports 1..10
  // Driver 9 reads the row at index 8, so slot 12 becomes 15.
  for (int j = 0; j < 16; ++j)
    logicalColour[static_cast<std::size_t>(j)] = ColourSchemeTable[driver - 1][j];
}

void ResetLogicalColours() {
  logicalColour.fill(0);
}

}  // namespace palominka
