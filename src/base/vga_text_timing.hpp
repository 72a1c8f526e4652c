#pragma once
// How a VGA shows 80 x 25 text mode over time: at 70 Hz it turns the cursor
// on and off every 8 frames and blinking characters every 16, and the BIOS
// sets the cursor on glyph rows 13 and 14 of the 8 x 16 font.

#include <cstdint>

namespace base {

inline constexpr int kCursorFirstRow = 13;
inline constexpr int kCursorLastRow = 14;

// What is lit at a moment.
struct BlinkPhase {
  bool cursor_on = true;
  bool blinking_on = true;
  bool operator==(const BlinkPhase&) const = default;
};
BlinkPhase BlinkPhaseAt(std::int64_t ms);
// The next moment after `ms` at which the blink phase changes.
std::int64_t NextBlinkChangeMs(std::int64_t ms);

}  // namespace base
