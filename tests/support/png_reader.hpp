#pragma once
// Reads back the PNG files the program writes (8-bit indexed or RGB, no
// interlace, rows filtered with type 0), to compare pictures pixel for pixel.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, row by row
  bool operator==(const Image&) const = default;
};

// Nothing when the file cannot be read or is not such a PNG.
std::optional<Image> ReadPng(const std::string& path);
std::optional<Image> DecodePng(const std::string& bytes);

}  // namespace testing_support
