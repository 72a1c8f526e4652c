#pragma once
// PNG files of the program's pictures, in memory: 8-bit indexed colour when
// the picture has at most 256 colours (every picture the game draws), 24-bit
// RGB otherwise, or 8-bit RGBA when asked for. The output depends only on the pixels, so the same
// picture always gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.hpp"

namespace host::png {

// `indexes` holds width x height palette indexes, row by row; every index
// must be below palette.size() (at most 256).
std::string EncodeIndexed(int width, int height, const std::uint8_t* indexes,
                          const std::vector<Rgb>& palette);

// `rgba` holds width x height pixels of four bytes (red, green, blue, alpha),
// row by row; the file keeps the alpha (8-bit RGBA), as icons need it.
std::string EncodeRgba(int width, int height, const std::uint8_t* rgba);

// `argb` holds width x height pixels 0xAARRGGBB, row by row (alpha ignored).
// The palette lists the colours in the order they first appear.
std::string EncodeArgb(int width, int height, const std::uint32_t* argb);

}  // namespace host::png
