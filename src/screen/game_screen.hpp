#pragma once
// The layout of the graphics game screen.

#include <array>
#include <cstdint>
#include <string_view>

namespace palominka {

// Index 1..9 (element 0 unused): "PALOMINKA", drawn one letter under the other.
extern const std::array<char, 10> TitleLetters;

// The line of the credit strip.
inline constexpr std::string_view kCreditText = "(c) 2026 Palominka port.";
static_assert(kCreditText.size() == 24, "the credit strip is laid out for 24 characters");

// 0 draws the whole screen; any other value only the right-hand column, the
// logo and the prize box. Both end with InitScoreAndAttempts.
void DrawGameScreen(std::int16_t partial);

}  // namespace palominka
