/*
 * Turns a PNG into 0x00RRGGBB pixels in three steps: collect the chunks, inflate the joined image
 * data, convert it row by row. ReadPng only loads the bytes and hands them to DecodePng. An
 * unsupported header, row filter or palette index ends in nullopt, with no partial Image.
 */
#include "support/png_reader.hpp"

#include <zlib.h>

#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

// PNG integers are big-endian: bytes 00 00 01 02 give 258. The caller makes sure that four bytes
// exist at `at`; the unsigned cast stops bytes from 0x80 up being sign-extended.
std::uint32_t Get32(const std::string& s, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(s[at + i]);
  return value;
}

}  // namespace

std::optional<Image> DecodePng(const std::string& bytes) {
  if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
  std::string header, palette, packed;
  // A chunk takes 12 bytes besides its data: length, type and a checksum, which is stepped over.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = Get32(bytes, at);
    if (at + 12 + length > bytes.size()) return std::nullopt;
    const std::string type = bytes.substr(at + 4, 4);
    const std::string data = bytes.substr(at + 8, length);
    if (type == "IHDR") header = data;
    if (type == "PLTE") palette = data;
    // One zlib stream may be cut across several IDAT chunks, so they are joined before inflating.
    if (type == "IDAT") packed += data;
    at += 12 + length;
  }
  // A missing IHDR leaves `header` empty and fails on the size, before its bytes are indexed.
  if (header.size() != 13 || header[8] != 8 || header[12] != 0) return std::nullopt;
  const char colour_type = header[9];
  if (colour_type != 3 && colour_type != 2) return std::nullopt;
  Image image;
  image.width = static_cast<int>(Get32(header, 0));
  image.height = static_cast<int>(Get32(header, 4));
  const std::size_t width = static_cast<std::size_t>(image.width);
  const std::size_t sample_bytes = colour_type == 3 ? 1 : 3;
  // Each row starts with its filter byte: 10 RGB pixels take 31 bytes.
  const std::size_t row_bytes = 1 + width * sample_bytes;
  std::string rows(row_bytes * static_cast<std::size_t>(image.height), '\0');
  uLongf size = static_cast<uLongf>(rows.size());
  // Too much data fails in uncompress, too little in the size comparison.
  if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      size != rows.size())
    return std::nullopt;
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    const std::size_t row = y * row_bytes;
    if (rows[row] != 0) return std::nullopt;
    for (std::size_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(&rows[row + 1 + x * sample_bytes]);
      std::size_t colour = 0;
      if (colour_type == 3) {
        // Index 5 starts at palette byte 15, so the palette must hold at least 18.
        colour = std::size_t{p[0]} * 3;
        if (colour + 3 > palette.size()) return std::nullopt;
        p = reinterpret_cast<const unsigned char*>(&palette[colour]);
      }
      image.rgb.push_back(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  }
  return image;
}

std::optional<Image> ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return DecodePng(bytes.str());
}

}  // namespace testing_support
