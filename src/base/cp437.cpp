/*
 * Translates between code page 437 bytes and Unicode in both directions. Two tables and two
 * special cases give the glyph of a byte; the reverse table is derived from that same mapping, so
 * the two directions cannot drift apart. The string functions build on the forward mapping and the
 * shared UTF-8 coder.
 */
#include "base/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utf8.hpp"

namespace base {
namespace {

// The glyphs of codes 0x00..0x1F: the pictures the PC's character generator
// draws for the control codes. Code 0 draws nothing.
constexpr std::array<char32_t, 32> kLow = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// The glyphs of codes 0x80..0xFF: accented letters, box drawing, blocks, Greek
// letters and mathematics. Code 0xFF draws nothing (it is the no-break space).
// clang-format off
constexpr std::array<char32_t, 128> kHigh = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  // 0x80
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',  // 0x88
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  // 0x90
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',  // 0x98
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  // 0xA0
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',  // 0xA8
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',  // 0xB0
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',  // 0xB8
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',  // 0xC0
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',  // 0xC8
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',  // 0xD0
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',  // 0xD8
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',  // 0xE0
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',  // 0xE8
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',  // 0xF0
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U' ',       // 0xF8
};
// clang-format on

// Code page 437 by glyph, sorted, for the way back.
struct ReverseTable {
  // Codes 1..255, one entry each. Code 0 is left out because it shows as a blank, which code 32
  // already stands for, and because 0 is the answer for no match.
  std::array<std::pair<char32_t, std::uint8_t>, 255> entries{};
  ReverseTable();
};

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  if (code < 0x20) return kLow[code];
  if (code == 0x7F) return U'\u2302';
  if (code >= 0x80) return kHigh[code - 0x80];
  return static_cast<char32_t>(code);
}

ReverseTable::ReverseTable() {
  // Stops before 255: its glyph is the plain space, which would be a second entry for code 32. The
  // no-break space is entered by hand instead.
  for (int code = 1; code < 255; ++code)
    entries[static_cast<std::size_t>(code - 1)] = {Cp437ToUnicode(static_cast<std::uint8_t>(code)),
                                                   static_cast<std::uint8_t>(code)};
  entries[254] = {U'\u00A0', 255};
  std::sort(entries.begin(), entries.end());
}

std::uint8_t UnicodeToCp437(char32_t c) {
  // Printable ASCII maps to itself and needs no search. 0x7F is excluded, since that code shows
  // U+2302 and U+007F has no entry.
  if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
  // Built and sorted on the first call that gets here, then kept.
  static const ReverseTable reverse;
  // Pairs compare by glyph, then by code. No entry has code 0, so searching with 0 lands on the
  // glyph's own entry if there is one.
  const auto at = std::lower_bound(reverse.entries.begin(), reverse.entries.end(),
                                   std::pair<char32_t, std::uint8_t>{c, 0});
  return at != reverse.entries.end() && at->first == c ? at->second : 0;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // Three bytes are the most a glyph can take, as both tables stay below U+10000.
  out.reserve(bytes.size() * 3);
  for (char byte : bytes) AppendUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(byte)), out);
  return out;
}

std::string PrintableUtf8(std::string_view bytes) {
  std::string out;
  while (!bytes.empty()) {
    const Utf8Char c = DecodeUtf8(bytes);
    // The decoder accepts control characters as valid, so they have to be caught here.
    const bool control = c.code_point < 0x20 || (c.code_point >= 0x7F && c.code_point < 0xA0);
    if (c.result == Utf8Char::Result::kChar && !control) {
      out.append(bytes.substr(0, c.length));
      bytes.remove_prefix(c.length);
    } else {
      // Only one byte is consumed, whatever length the decoder reported, so the rest is examined
      // afresh. The bytes E2 82 41 become the glyph of E2, the glyph of 82, and then a plain A.
      AppendUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(bytes[0])), out);
      bytes.remove_prefix(1);
    }
  }
  return out;
}

}  // namespace base
