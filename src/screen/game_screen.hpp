#pragma once
// The layout of the graphics game screen.

#include <cstdint>

namespace palominka {

// 0 draws the whole screen; any other value only the right-hand column, the
// logo and the prize box. Both end with InitScoreAndAttempts.
void DrawGameScreen(std::int16_t partial);

}  // namespace palominka
