#pragma once
// PNG files of 8-bit RGB or RGBA pictures, compressed with zlib.

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// A picture of `width` x `height` pixels, row by row, `channels` bytes a pixel
// (3: red, green, blue; 4: and alpha).
struct RgbPicture {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<std::uint8_t> bytes;
};

// The bytes of a PNG file that holds `picture`; empty when its size and
// channels do not fit together.
std::vector<std::uint8_t> EncodePng(const RgbPicture& picture);

// Writes EncodePng(picture) to `path`; false on any failure.
bool WritePngFile(const std::string& path, const RgbPicture& picture);

}  // namespace host
