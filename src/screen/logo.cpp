#include "screen/logo.hpp"

#include <string>
#include <vector>

#include "platform/dos_binary_file.hpp"
#include "platform/pc.hpp"

namespace palominka {
namespace {

constexpr int kLogoRows = 53;
constexpr std::size_t kLogoRowBytes = 68;
// Image columns 0 and 1 are never painted; column 132 is the last.
constexpr int kFirstPaintedColumn = 2;
constexpr int kLastColumn = 132;

void FailOnError(int dos_error, const std::string& path) {
  if (dos_error != pc::dos_error::kNone) pc::RunError(dos_error, path);
}

}  // namespace

std::uint64_t ProgramFileSize() {
  const std::string path = pc::ProgramPath();
  std::uint64_t size = 0;
  FailOnError(pc::FindFileSize(path, &size), path);
  return size;
}

std::uint64_t LogoPixelArrayPosition(std::uint64_t program_file_size) {
  const std::uint64_t from_end = kLogoFileSize - kLogoPixelArrayOffset;
  return program_file_size >= from_end ? program_file_size - from_end : 0;
}

void DrawLogo(std::int16_t x, std::int16_t y) {
  pc::BinaryFile file;
  pc::OpenBinaryFile(file, pc::ProgramPath());
  // A fresh, zeroed buffer on every call: bytes that the read does not deliver
  // paint as index 0.
  std::vector<std::uint8_t> buffer(kLogoFileSize, 0);
  pc::SeekBinaryFile(file, LogoPixelArrayPosition(ProgramFileSize()));
  // The count delivered is not looked at, as the game never did.
  pc::BlockRead(file, buffer.data(), kLogoPixelArraySize);
  pc::CloseBinaryFile(file);

  // Stored row 0 is the bottom row of the picture.
  for (int row = 0; row < kLogoRows; ++row) {
    const std::uint8_t* bytes = &buffer[static_cast<std::size_t>(row) * kLogoRowBytes];
    const int screen_y = y + kLogoRows - row;
    for (int column = kFirstPaintedColumn; column <= kLastColumn; ++column) {
      const std::uint8_t byte = bytes[column / 2];
      const int value = column % 2 == 0 ? byte >> 4 : byte & 0x0F;
      pc::PutPixel(x + column - 1, screen_y, value);
    }
  }
}

}  // namespace palominka
