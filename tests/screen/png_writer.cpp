/*
 * Builds a complete PNG in memory and writes it to disk in one go. WritePng puts the signature
 * first and then, through AddChunk, the header, the palette, the compressed rows and the end mark,
 * an order the format requires. A compression failure returns before the file is opened, so an
 * existing file is then left as it was.
 */
#include "screen/png_writer.hpp"

#include <zlib.h>

#include <cstdio>

namespace picture {
namespace {

// PNG numbers are big-endian: 640 goes out as 00 00 02 80.
void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

// A chunk: length, type, data, and the CRC of type and data.
void AddChunk(std::string& png, const char* type, const std::string& data) {
  // The length counts the data alone, without the four type letters.
  Put32(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  Put32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                              static_cast<uInt>(body.size()))));
}

}  // namespace

bool WritePng(const std::string& path, const Frame& frame,
              const std::array<base::Rgb, 16>& palette) {
  const int width = pc::kScreenWidth;
  const int height = pc::kScreenHeight;
  std::string png = "\x89PNG\r\n\x1a\n";

  std::string header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header += '\x08';                // 8 bits a pixel
  header += '\x03';                // indexed colour
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
  AddChunk(png, "IHDR", header);

  std::string colours;
  for (const base::Rgb& c : palette) {
    colours += static_cast<char>(c.r);
    colours += static_cast<char>(c.g);
    colours += static_cast<char>(c.b);
  }
  AddChunk(png, "PLTE", colours);

  // Every row with filter type 0 (none) in front.
  std::string raw;
  // One filter byte per row makes 641 * 480 = 307680 bytes.
  raw.reserve(static_cast<std::size_t>((width + 1) * height));
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(&frame[static_cast<std::size_t>(y * width)]),
               static_cast<std::size_t>(width));
  }
  // Starts as the worst-case size; compress2 replaces it with the real one, and the resize cuts
  // off the unused tail.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return false;
  packed.resize(packed_size);
  AddChunk(png, "IDAT", packed);
  AddChunk(png, "IEND", "");

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose comes first so that the file is closed even after a short write, and a failed final
  // flush also counts as an error.
  return std::fclose(file) == 0 && written;
}

}  // namespace picture
