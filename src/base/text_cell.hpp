#pragma once
// The plain types of a PC screen that every layer shares: a colour, a text
// cell with its attribute byte, and the size of the text screen.

#include <cstdint>

namespace base {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// A PC attribute byte: foreground colour in bits 0..3, background in bits
// 4..6, blink in bit 7.
using Attribute = std::uint8_t;

inline constexpr int Foreground(Attribute a) {
  return a & 0x0F;
}
inline constexpr int Background(Attribute a) {
  return (a >> 4) & 0x07;
}
inline constexpr bool Blinks(Attribute a) {
  return (a & 0x80) != 0;
}

// One text cell: a code page 437 character and its attribute.
struct TextCell {
  std::uint8_t character = ' ';
  Attribute attribute = 0x07;
  bool operator==(const TextCell&) const = default;
};

}  // namespace base
