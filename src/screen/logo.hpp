#pragma once
// The logo picture, kept as a 4-bit bitmap file at the very end of the program
// file and read back from there on every draw.

#include <cstddef>
#include <cstdint>

namespace palominka {

// The stored bitmap file: its size, and where its pixel array starts in it.
inline constexpr std::size_t kLogoFileSize = 3722;
inline constexpr std::size_t kLogoPixelArrayOffset = 118;

// The size of the program file as its directory entry records it.
std::uint64_t ProgramFileSize();

// Where the stored bitmap file starts in a program file of `size` bytes:
// 3722 bytes before its end, or its first byte when it is shorter than that.
std::uint64_t LogoFilePosition(std::uint64_t program_file_size);

// Whether the 3722 bytes of `file` are the bitmap the game expects: "BM", its
// size, the pixel array at 118, a 40-byte information header, 133 x 53 pixels,
// one plane, 4 bits a pixel, no compression. (The palette is never used.)
bool IsLogoBitmap(const std::uint8_t* file);

// Paints the picture into (x + 1, y + 1)-(x + 131, y + 53), each 4-bit value
// as the palette index itself. A program file that does not end with the
// bitmap (a stripped one) paints nothing, and says so once on standard error.
void DrawLogo(std::int16_t x, std::int16_t y);
// Forgets that the missing bitmap was reported (a new run of the program).
void ResetLogo();

}  // namespace palominka
