#pragma once
// The program's icon for its window: the same picture as the installed icons,
// made at build time by tools/icongen from the game's own drawing of a reel.

#include <cstdint>

namespace host {

inline constexpr int kWindowIconSize = 64;
// kWindowIconSize x kWindowIconSize pixels, row by row: red, green, blue, alpha.
extern const std::uint8_t kWindowIconRgba[kWindowIconSize * kWindowIconSize * 4];

}  // namespace host
