#pragma once
// The logo's source, a text map with one character a pixel, and the 4-bit
// bitmap file that the build makes of it and appends to the program file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace logotool {

inline constexpr int kWidth = 133;
inline constexpr int kHeight = 53;
inline constexpr std::size_t kFileSize = 3722;
inline constexpr std::size_t kPixelArrayOffset = 118;
inline constexpr std::size_t kRowBytes = 68;  // 133 nibbles padded to a multiple of 4 bytes
inline constexpr std::size_t kPixelArraySize = kRowBytes * kHeight;

// Display palette indexes 0..15, top row first.
using Pixels = std::array<std::array<std::uint8_t, kWidth>, kHeight>;

// Reads a map: lines starting with '#' are comments, "colour <character>
// <index>" lines give the palette index of a character, and the 53 remaining
// non-empty lines are the rows of 133 characters. False with `error` set (and
// its line number) when the map is not a complete picture.
bool ParseMap(std::string_view text, Pixels& pixels, std::string& error);

// The bitmap file: BMP with the 40-byte information header, 4 bits a pixel,
// bottom row first, exactly kFileSize bytes. The stored palette holds the
// colours that the game shows for each index, so a viewer shows the picture as
// the game does; the game itself never reads it.
std::vector<std::uint8_t> EncodeBmp(const Pixels& pixels);

}  // namespace logotool
