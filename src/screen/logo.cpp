#include "screen/logo.hpp"

#include <string>
#include <vector>

#include "platform/dos_binary_file.hpp"
#include "platform/pc.hpp"

namespace palominka {
namespace {

constexpr int kLogoRows = 53;
constexpr std::size_t kLogoRowBytes = 68;
// The pixel array runs to the end of the file.
static_assert(kLogoPixelArrayOffset + kLogoRows * kLogoRowBytes == kLogoFileSize);
// Image columns 0 and 1 are never painted; column 132 is the last.
constexpr int kFirstPaintedColumn = 2;
constexpr int kLastColumn = 132;

constexpr const char* kNoLogoReport =
    "palominka: the program file does not end with its logo picture (was it stripped?); "
    "the logo panel stays empty\n";

bool noLogoReported = false;

void FailOnError(int dos_error, const std::string& path) {
  if (dos_error != pc::dos_error::kNone) pc::RunError(dos_error, path);
}

std::uint32_t LittleEndian(const std::uint8_t* bytes, int size) {
  std::uint32_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = value << 8 | bytes[k];
  return value;
}

}  // namespace

std::uint64_t ProgramFileSize() {
  const std::string path = pc::ProgramPath();
  std::uint64_t size = 0;
  FailOnError(pc::FindFileSize(path, &size), path);
  return size;
}

std::uint64_t LogoFilePosition(std::uint64_t program_file_size) {
  return program_file_size >= kLogoFileSize ? program_file_size - kLogoFileSize : 0;
}

bool IsLogoBitmap(const std::uint8_t* file) {
  struct Field {
    int at, size;
    std::uint32_t value;
  };
  static constexpr Field kFields[] = {{2, 4, kLogoFileSize},
                                      {10, 4, kLogoPixelArrayOffset},
                                      {14, 4, 40},
                                      {18, 4, 133},
                                      {22, 4, 53},
                                      {26, 2, 1},
                                      {28, 2, 4},
                                      {30, 4, 0}};
  if (file[0] != 'B' || file[1] != 'M') return false;
  for (const Field& f : kFields)
    if (LittleEndian(file + f.at, f.size) != f.value) return false;
  return true;
}

void DrawLogo(std::int16_t x, std::int16_t y) {
  pc::BinaryFile file;
  pc::OpenBinaryFile(file, pc::ProgramPath());
  // The whole stored bitmap file, header and all: only a program file that
  // ends with the bitmap is painted from. (DOS painted whatever bytes ended
  // the file; a stripped program showed garbage.)
  std::vector<std::uint8_t> buffer(kLogoFileSize, 0);
  pc::SeekBinaryFile(file, LogoFilePosition(ProgramFileSize()));
  const std::size_t delivered = pc::BlockRead(file, buffer.data(), kLogoFileSize);
  pc::CloseBinaryFile(file);
  if (delivered != kLogoFileSize || !IsLogoBitmap(buffer.data())) {
    if (!noLogoReported) pc::WriteErrorLine(kNoLogoReport);
    noLogoReported = true;
    return;
  }

  // Stored row 0 is the bottom row of the picture.
  const std::uint8_t* pixels = buffer.data() + kLogoPixelArrayOffset;
  for (int row = 0; row < kLogoRows; ++row) {
    const std::uint8_t* bytes = pixels + static_cast<std::size_t>(row) * kLogoRowBytes;
    const int screen_y = y + kLogoRows - row;
    for (int column = kFirstPaintedColumn; column <= kLastColumn; ++column) {
      const std::uint8_t byte = bytes[column / 2];
      const int value = column % 2 == 0 ? byte >> 4 : byte & 0x0F;
      pc::PutPixel(x + column - 1, screen_y, value);
    }
  }
}

void ResetLogo() {
  noLogoReported = false;
}

}  // namespace palominka
