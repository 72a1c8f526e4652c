/*
 * Turns an RGB or RGBA picture into PNG bytes and writes them to a named file. The encoder checks
 * the picture's sizes, puts a filter byte before each row, compresses the rows and wraps them in
 * chunks. It returns an empty vector on failure, which the writer checks before opening the file,
 * so a picture that cannot be encoded leaves an existing file untouched.
 */
#include "host/png/png_file.hpp"

#include <zlib.h>

#include <cstdio>
#include <string_view>

namespace host {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The chunk is built in place, and the CRC starts here to leave out the length. For the header
  // chunk this is offset 12, after 8 signature and 4 length bytes, and the CRC covers 4 + 13
  // bytes.
  const std::size_t type_start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // Taken only after both inserts, since growing the vector may move its storage.
  const auto* checked = reinterpret_cast<const Bytef*>(out.data() + type_start);
  PutBigEndian(out, static_cast<std::uint32_t>(
                        ::crc32(0, checked, static_cast<uInt>(out.size() - type_start))));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbPicture& picture) {
  // The signs are tested first, so no negative size is converted to a huge unsigned one. A 2 x 2
  // picture with 3 channels must hold exactly 12 bytes.
  const bool sizes_fit = picture.width > 0 && picture.height > 0 &&
                         (picture.channels == 3 || picture.channels == 4) &&
                         picture.bytes.size() == static_cast<std::size_t>(picture.width) *
                                                     static_cast<std::size_t>(picture.height) *
                                                     static_cast<std::size_t>(picture.channels);
  if (!sizes_fit) return {};

  // Every row starts with filter type 0 (none).
  const std::size_t row_bytes = static_cast<std::size_t>(picture.width * picture.channels);
  std::vector<std::uint8_t> rows;
  rows.reserve((row_bytes + 1) * static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    rows.push_back(0);
    const auto start = picture.bytes.begin() +
                       static_cast<std::ptrdiff_t>(row_bytes * static_cast<std::size_t>(y));
    rows.insert(rows.end(), start, start + static_cast<std::ptrdiff_t>(row_bytes));
  }
  uLongf packed_size = ::compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (::compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
    return {};
  // compress2 has set packed_size to the real length; the spare room must not reach the chunk.
  packed.resize(packed_size);

  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(picture.width));
  PutBigEndian(header, static_cast<std::uint32_t>(picture.height));
  const std::uint8_t colour_type = picture.channels == 4 ? 6 : 2;
  header.insert(header.end(),
                {8, colour_type, 0, 0, 0});  // 8 bits, deflate, no filter, no interlace

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});
  return file;
}

bool WritePngFile(const std::string& path, const RgbPicture& picture) {
  const std::vector<std::uint8_t> file = EncodePng(picture);
  if (file.empty()) return false;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // fclose comes first in the condition so that the file is closed even after a short write. It
  // also flushes buffered bytes, so a full disk may show only here.
  return std::fclose(out) == 0 && written;
}

}  // namespace host
