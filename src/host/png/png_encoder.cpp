/*
 * Builds PNG files as byte strings in memory. The three encoders lay the picture out as rows, each
 * with a filter byte in front, and one shared function compresses them and wraps them in chunks.
 * The ARGB encoder first tries to collect a palette and hands over to the indexed encoder if the
 * colours fit; otherwise it writes RGB rows itself. An empty string is returned when compression
 * fails.
 */
#include "host/png/png_encoder.hpp"

#include <zlib.h>

#include <unordered_map>

namespace host::png {
namespace {

constexpr std::size_t kMaxPaletteColours = 256;

// PNG stores numbers with the high byte first. The shift binds tighter than the mask, so
// 0x0000010D goes out as 00 00 01 0D.
void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

// A chunk: length, type, data, and the CRC of type and data.
void AddChunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, static_cast<std::uint32_t>(data.size()));
  // Type and data are joined so that one crc32 call covers both, while the length written before
  // them counts the data alone. Exactly four characters of `type` are taken.
  const std::string body = std::string(type, 4) + data;
  png += body;
  Put32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                              static_cast<uInt>(body.size()))));
}

// colour_type 3: indexed, 2: RGB, 6: RGBA. `rows` holds every row with its filter
// byte (0, none) in front.
std::string Assemble(int width, int height, char colour_type, const std::string& palette,
                     const std::string& rows) {
  // The \x89 escape ends at the P, which is not a hex digit.
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header += '\x08';  // 8 bits a sample
  header += colour_type;
  // Built by count, since appending a literal of zero bytes would stop at the first one.
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
  AddChunk(png, "IHDR", header);
  // The palette has to come before the image data. Only the indexed form passes one.
  if (!palette.empty()) AddChunk(png, "PLTE", palette);

  // compressBound gives the worst case, so the buffer cannot be too small. compress2 then
  // overwrites packed_size with the real length, and the resize below cuts off the unused tail.
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return {};
  packed.resize(packed_size);
  AddChunk(png, "IDAT", packed);
  AddChunk(png, "IEND", "");
  return png;
}

std::string PaletteBytes(const std::vector<Rgb>& palette) {
  std::string bytes;
  for (const Rgb& c : palette) {
    bytes += static_cast<char>(c.r);
    bytes += static_cast<char>(c.g);
    bytes += static_cast<char>(c.b);
  }
  return bytes;
}

// The casts keep the low eight bits, which drops alpha: 0xFF102030 becomes 10, 20, 30 in hex.
Rgb ColourOf(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
          static_cast<std::uint8_t>(argb)};
}

}  // namespace

std::string EncodeIndexed(int width, int height, const std::uint8_t* indexes,
                          const std::vector<Rgb>& palette) {
  const auto w = static_cast<std::size_t>(width);
  std::string rows;
  rows.reserve((w + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows += '\0';
    rows.append(reinterpret_cast<const char*>(indexes + static_cast<std::size_t>(y) * w), w);
  }
  return Assemble(width, height, '\x03', PaletteBytes(palette), rows);
}

std::string EncodeRgba(int width, int height, const std::uint8_t* rgba) {
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  std::string rows;
  rows.reserve((row_bytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows += '\0';
    rows.append(reinterpret_cast<const char*>(rgba + static_cast<std::size_t>(y) * row_bytes),
                row_bytes);
  }
  return Assemble(width, height, '\x06', {}, rows);
}

std::string EncodeArgb(int width, int height, const std::uint32_t* argb) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<Rgb> palette;
  // Maps a colour to its place in the palette. A byte is enough, as entries are added only while
  // the palette holds fewer than 256, giving places 0 to 255.
  std::unordered_map<std::uint32_t, std::uint8_t> index_of;
  std::vector<std::uint8_t> indexes(count);
  bool fits = true;
  for (std::size_t i = 0; i < count && fits; ++i) {
    // Alpha is masked off first, so pixels that differ only in alpha share one palette entry.
    const std::uint32_t colour = argb[i] & 0xFFFFFF;
    auto found = index_of.find(colour);
    if (found == index_of.end()) {
      // The 257th distinct colour finds 256 entries and ends the search; the indexes gathered so
      // far are then unused.
      fits = palette.size() < kMaxPaletteColours;
      if (!fits) break;
      found = index_of.emplace(colour, static_cast<std::uint8_t>(palette.size())).first;
      palette.push_back(ColourOf(colour));
    }
    indexes[i] = found->second;
  }
  if (fits) return EncodeIndexed(width, height, indexes.data(), palette);

  std::string rows;
  rows.reserve((static_cast<std::size_t>(width) * 3 + 1) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < count; ++i) {
    // A filter byte goes in before the first pixel of each row: at width 3, before pixels 0, 3, 6
    // and so on.
    if (i % static_cast<std::size_t>(width) == 0) rows += '\0';
    const Rgb c = ColourOf(argb[i]);
    rows += static_cast<char>(c.r);
    rows += static_cast<char>(c.g);
    rows += static_cast<char>(c.b);
  }
  return Assemble(width, height, '\x02', {}, rows);
}

}  // namespace host::png
