/*
 * Turns a text drawing, one character a pixel, into the bytes of an uncompressed 16-colour BMP
 * file. ParseMap reads the text into a grid of colour indexes 0 to 15, or stops at the first
 * problem with a message. EncodeBmp then packs such a grid behind the headers and palette. It
 * reports no errors and does not range-check the indexes, so it relies on the limit ParseMap
 * enforces.
 */
#include "logotool/logo_map.hpp"

#include <charconv>

namespace logotool {
namespace {

// The 16 colours of the PC display, red, green, blue.
constexpr std::uint8_t kDisplayColours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

std::string AtLine(int line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

// "colour X N": sets the index of character X; false when malformed.
bool ParseColourLine(std::string_view line, std::array<int, 256>& index_of) {
  // The caller has already matched the seven-character prefix, so this substr cannot throw.
  // "colour X 12" leaves "X 12": the character is X and the number "12".
  std::string_view rest = line.substr(7);  // after "colour "
  if (rest.size() < 3 || rest[1] != ' ') return false;
  const auto character = static_cast<unsigned char>(rest[0]);
  std::string_view number = rest.substr(2);
  int value = -1;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars stops at the first non-digit, so the end check is what refuses "5x"; "-1" parses
  // and falls to the range check.
  if (error != std::errc() || end != number.data() + number.size() || value < 0 || value > 15)
    return false;
  index_of[character] = value;
  return true;
}

// Low byte first whatever the host's byte order, as BMP requires: 40 is stored as 28 00.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k)
    out[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
}

}  // namespace

// Rows are held back until the whole text is read, so a colour line may follow the rows that use
// it, and the last one for a character wins. On failure, pixels may already be partly overwritten.
bool ParseMap(std::string_view text, Pixels& pixels, std::string& error) {
  std::array<int, 256> index_of;
  index_of.fill(-1);
  std::vector<std::pair<int, std::string_view>> rows;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Skipped lines still count in line_number, so messages match the source text. A picture row
    // therefore cannot begin with '#'.
    if (line.empty() || line.front() == '#') continue;
    if (line.starts_with("colour ")) {
      if (!ParseColourLine(line, index_of)) {
        error = AtLine(line_number, "expected \"colour <character> <index 0..15>\"");
        return false;
      }
      continue;
    }
    rows.emplace_back(line_number, line);
  }
  if (rows.size() != kHeight) {
    error =
        "the picture has " + std::to_string(rows.size()) + " rows, not " + std::to_string(kHeight);
    return false;
  }
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const auto& [number, row] = rows[y];
    if (row.size() != kWidth) {
      error = AtLine(number, "the row has " + std::to_string(row.size()) + " pixels, not " +
                                 std::to_string(kWidth));
      return false;
    }
    for (std::size_t x = 0; x < row.size(); ++x) {
      // Without the cast, a byte above 127 could be a negative index where char is signed.
      const int index = index_of[static_cast<unsigned char>(row[x])];
      if (index < 0) {
        error = AtLine(number, std::string("character '") + row[x] + "' has no colour line");
        return false;
      }
      pixels[y][x] = static_cast<std::uint8_t>(index);
    }
  }
  return true;
}

std::vector<std::uint8_t> EncodeBmp(const Pixels& pixels) {
  // The zero fill supplies the header fields not set below and lets the pixel loop OR into clean
  // bytes.
  std::vector<std::uint8_t> out(kFileSize, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, kFileSize);
  Put32(out, 10, kPixelArrayOffset);
  Put32(out, 14, 40);  // size of the information header
  Put32(out, 18, kWidth);
  Put32(out, 22, kHeight);  // positive: the bottom row comes first
  Put16(out, 26, 1);        // colour planes
  Put16(out, 28, 4);        // bits a pixel
  Put32(out, 30, 0);        // no compression
  Put32(out, 34, kPixelArraySize);
  Put32(out, 38, 3790);  // pixels a metre, as the game's picture always had them
  Put32(out, 42, 3800);
  for (std::size_t k = 0; k < 16; ++k) {
    // Palette entries are blue, green, red and a zero byte; entry 6 starts at 78 with 00 55 AA 00.
    out[54 + 4 * k] = kDisplayColours[k][2];
    out[54 + 4 * k + 1] = kDisplayColours[k][1];
    out[54 + 4 * k + 2] = kDisplayColours[k][0];
  }
  for (std::size_t stored_row = 0; stored_row < kHeight; ++stored_row) {
    const auto& row = pixels[kHeight - 1 - stored_row];
    std::uint8_t* bytes = &out[kPixelArrayOffset + stored_row * kRowBytes];
    for (std::size_t x = 0; x < kWidth; ++x) {
      // The left pixel of a pair takes the high four bits: colours 1 and 2 give 0x12.
      const int shift = x % 2 == 0 ? 4 : 0;
      bytes[x / 2] = static_cast<std::uint8_t>(bytes[x / 2] | row[x] << shift);
    }
  }
  return out;
}

}  // namespace logotool
