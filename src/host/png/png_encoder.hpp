#pragma once
// PNG files of the program's pictures, in memory: 8-bit indexed colour when
// the picture has at most 256 colours (every picture the game draws), 24-bit
// RGB otherwise. The output depends only on the pixels, so the same picture
// always gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.hpp"

namespace host::png {

// `indexes` holds width x height palette indexes, row by row; every index
// must be below palette.size() (at most 256).
std::string EncodeIndexed(int width, int height, const std::uint8_t* indexes,
                          const std::vector<Rgb>& palette);

// `argb` holds width x height pixels 0xAARRGGBB, row by row (alpha ignored).
// The palette lists the colours in the order they first appear.
std::string EncodeArgb(int width, int height, const std::uint32_t* argb);

}  // namespace host::png
