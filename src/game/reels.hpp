#pragma once
// The repeating face sequence and the three reel windows.

#include <array>
#include <cstdint>

namespace palominka {

// Index 1..28 (element 0 unused), faces 1..6.
extern std::array<std::int16_t, 29> FaceSequence;
// Index 1..3 (element 0 unused): the face each reel window shows now.
extern std::array<std::int16_t, 4> ReelFaces;

// Advances `drawCount` and returns the face for the next redraw.
std::int16_t NextFace();
// Draws `face` in reel window 1..3 and records it; pauses unless `quick`.
void DrawReel(int reel, std::int16_t face, bool quick);
void ResetReels();

}  // namespace palominka
