#pragma once
// The repeating face sequence and the three reel windows.

#include <array>
#include <cstdint>

namespace palominka {

// Index 1..28 (element 0 unused), faces 1..6.
extern std::array<std::int16_t, 29> FaceSequence;
// Index 1..3 (element 0 unused): the face each reel window shows now.
extern std::array<std::int16_t, 4> ReelFaces;

// [face 1..6][position 1..7]: 1 where the face has a pip (index 0 unused).
extern const std::array<std::array<std::uint8_t, 8>, 7> DieTable;
// Offsets of pip positions 1..7 (index 0 unused) within a reel.
extern const std::array<std::int16_t, 8> PipX;
extern const std::array<std::int16_t, 8> PipY;

// Advances `drawCount` and returns the face for the next redraw: 28 new faces
// after every reset, then those 28 replayed until the next one.
std::int16_t NextFace();
// Draws `face` in reel window 1..3 and records it; pauses unless `quick`; ticks.
void DrawReel(int reel, std::int16_t face, bool quick);
void ResetReels();

}  // namespace palominka
