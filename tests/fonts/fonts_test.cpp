// The generated PC font tables and the code page 437 table.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.hpp"
#include "fonts/pc_fonts.hpp"

namespace {

using Glyph = std::span<const std::uint8_t>;

struct FontCase {
  const char* name;
  Glyph (*glyph)(int code);
};

Glyph Glyph8x8(int code) {
  return Glyph(fonts::kFont8x8[code]);
}
Glyph Glyph8x16(int code) {
  return Glyph(fonts::kFont8x16[code]);
}

const FontCase kFonts[] = {{"8x8", Glyph8x8}, {"8x16", Glyph8x16}};

bool Blank(Glyph glyph) {
  for (std::uint8_t row : glyph) {
    if (row != 0) return false;
  }
  return true;
}

// The number of separate runs of lit pixels in a row.
int Runs(std::uint8_t row) {
  int runs = 0;
  bool lit = false;
  for (int bit = 7; bit >= 0; --bit) {
    const bool on = (row >> bit) & 1;
    if (on && !lit) ++runs;
    lit = on;
  }
  return runs;
}

int Width(std::uint8_t row) {
  int width = 0;
  for (int bit = 0; bit < 8; ++bit) width += (row >> bit) & 1;
  return width;
}

std::string Picture(Glyph glyph) {
  std::string text;
  for (std::uint8_t row : glyph) {
    text += '\n';
    for (int bit = 7; bit >= 0; --bit) text += ((row >> bit) & 1) ? '#' : '.';
  }
  return text;
}

// A heart: the top ink row has two lobes, the ink widens to a widest row and
// then only narrows, down to a single-pixel point.
void ExpectHeartShape(Glyph glyph) {
  SCOPED_TRACE(Picture(glyph));
  std::vector<std::uint8_t> ink;
  for (std::uint8_t row : glyph) {
    if (row != 0 || !ink.empty()) ink.push_back(row);
  }
  while (!ink.empty() && ink.back() == 0) ink.pop_back();
  ASSERT_GE(ink.size(), 5u);
  EXPECT_EQ(Runs(ink.front()), 2) << "two lobes at the top";
  std::size_t widest = 0;
  for (std::size_t i = 0; i < ink.size(); ++i) {
    EXPECT_NE(ink[i], 0) << "the heart is one piece";
    if (Width(ink[i]) > Width(ink[widest])) widest = i;
  }
  EXPECT_LT(widest, ink.size() / 2) << "wide at the top";
  for (std::size_t i = widest + 1; i < ink.size(); ++i) {
    EXPECT_LE(Width(ink[i]), Width(ink[i - 1])) << "row " << i;
    EXPECT_EQ(Runs(ink[i]), 1) << "row " << i;
  }
  EXPECT_EQ(Width(ink.back()), 1) << "a point at the bottom";
}

TEST(PcFontsTest, HeartIsAHeartInBothFonts) {
  // The 8 x 8 heart as Debian's default8x9 console font draws it.
  const std::uint8_t kHeart8x8[8] = {0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00};
  EXPECT_EQ(std::vector<std::uint8_t>(Glyph8x8(3).begin(), Glyph8x8(3).end()),
            std::vector<std::uint8_t>(std::begin(kHeart8x8), std::end(kHeart8x8)));
  for (const FontCase& font : kFonts) {
    SCOPED_TRACE(font.name);
    ExpectHeartShape(font.glyph(3));
  }
}

TEST(PcFontsTest, OnlyTheBlankCodesAreBlank) {
  for (const FontCase& font : kFonts) {
    SCOPED_TRACE(font.name);
    EXPECT_TRUE(Blank(font.glyph(0x00)));
    EXPECT_TRUE(Blank(font.glyph(0x20)));
    EXPECT_TRUE(Blank(font.glyph(0xFF)));
    EXPECT_FALSE(Blank(font.glyph('A')));
    for (int code = 0x01; code <= 0xFE; ++code) {
      if (code == 0x20) continue;
      EXPECT_FALSE(Blank(font.glyph(code))) << "code " << code;
    }
  }
}

// Some console fonts draw several code page 437 characters with one glyph (the
// double box lines as single ones, the arrow as the triangle); the PC does not.
TEST(PcFontsTest, EveryCharacterHasAGlyphOfItsOwn) {
  for (const FontCase& font : kFonts) {
    SCOPED_TRACE(font.name);
    std::set<std::vector<std::uint8_t>> seen;
    for (int code = 0x01; code <= 0xFE; ++code) {
      if (code == 0x20) continue;
      const Glyph glyph = font.glyph(code);
      EXPECT_TRUE(seen.emplace(glyph.begin(), glyph.end()).second)
          << "code " << code << " shares its glyph:" << Picture(glyph);
    }
  }
}

// The frame pieces must meet: a piece that runs off an edge carries the same
// lines there as the straight piece (─ ═ │ ║), and leaves the other edges clear.
struct BoxCase {
  int code;
  const char* name;
  bool left, right, up, down;
  bool double_lines;
};

constexpr BoxCase kBoxPieces[] = {
    {0xC9, "double down and right", false, true, false, true, true},
    {0xBB, "double down and left", true, false, false, true, true},
    {0xC8, "double up and right", false, true, true, false, true},
    {0xBC, "double up and left", true, false, true, false, true},
    {0xCD, "double horizontal", true, true, false, false, true},
    {0xBA, "double vertical", false, false, true, true, true},
    {0xCE, "double cross", true, true, true, true, true},
    {0xDA, "down and right", false, true, false, true, false},
    {0xBF, "down and left", true, false, false, true, false},
    {0xC0, "up and right", false, true, true, false, false},
    {0xD9, "up and left", true, false, true, false, false},
    {0xC4, "horizontal", true, true, false, false, false},
    {0xB3, "vertical", false, false, true, true, false},
    {0xC5, "cross", true, true, true, true, false},
};

TEST(PcFontsTest, BoxDrawingPiecesMeet) {
  for (const FontCase& font : kFonts) {
    SCOPED_TRACE(font.name);
    // The straight pieces themselves: full-width rows, one for ─, two for ═,
    // and every row alike with one line (│) or two (║).
    for (auto [code, lines] : {std::pair{0xC4, 1}, std::pair{0xCD, 2}}) {
      int full_rows = 0;
      for (std::uint8_t row : font.glyph(code)) {
        EXPECT_TRUE(row == 0 || row == 0xFF) << "code " << code;
        full_rows += row == 0xFF;
      }
      EXPECT_EQ(full_rows, lines) << "code " << code;
    }
    for (auto [code, lines] : {std::pair{0xB3, 1}, std::pair{0xBA, 2}}) {
      for (std::uint8_t row : font.glyph(code)) {
        EXPECT_EQ(row, font.glyph(code)[0]);
        EXPECT_EQ(Runs(row), lines) << "code " << code;
      }
    }

    for (const BoxCase& piece : kBoxPieces) {
      SCOPED_TRACE(piece.name);
      const Glyph glyph = font.glyph(piece.code);
      SCOPED_TRACE(Picture(glyph));
      const Glyph horizontal = font.glyph(piece.double_lines ? 0xCD : 0xC4);
      const Glyph vertical = font.glyph(piece.double_lines ? 0xBA : 0xB3);
      const std::size_t last = glyph.size() - 1;
      if (piece.up) {
        EXPECT_EQ(glyph[0], vertical[0]);
      } else {
        EXPECT_EQ(glyph[0], 0);
      }
      if (piece.down) {
        EXPECT_EQ(glyph[last], vertical[last]);
      } else {
        EXPECT_EQ(glyph[last], 0);
      }
      for (std::size_t row = 0; row < glyph.size(); ++row) {
        const bool line = horizontal[row] != 0;
        EXPECT_EQ((glyph[row] & 0x80) != 0, piece.left && line) << "left edge, row " << row;
        EXPECT_EQ((glyph[row] & 0x01) != 0, piece.right && line) << "right edge, row " << row;
      }
    }
  }
}

TEST(Cp437Test, GlyphsOfCodes) {
  const struct {
    std::uint8_t code;
    char32_t glyph;
  } kCases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'},
      {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},
      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'},
      {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDB, U'\u2588'},
      {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xEA, U'\u03A9'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
      {0xFE, U'\u25A0'}, {0xFF, U' '},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(static_cast<std::uint32_t>(base::Cp437ToUnicode(c.code)),
              static_cast<std::uint32_t>(c.glyph))
        << "code " << int{c.code};
  }
}

// The letters, box drawing and symbols agree, code by code, with the C
// library's own IBM437 converter (which leaves 0x01..0x1F and 0x7F as control
// codes and 0xFF as the no-break space, so those are not compared).
TEST(Cp437Test, AgreesWithTheSystemConverterOnPrintableCodes) {
  const iconv_t converter = iconv_open("UTF-32LE", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 converter";
  for (int code = 0x20; code <= 0xFE; ++code) {
    if (code == 0x7F) continue;
    char in[1] = {static_cast<char>(code)};
    unsigned char out[8] = {};
    char* in_at = in;
    char* out_at = reinterpret_cast<char*>(out);
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    ASSERT_NE(iconv(converter, &in_at, &in_left, &out_at, &out_left), static_cast<std::size_t>(-1))
        << "code " << code;
    ASSERT_EQ(out_left, sizeof out - 4) << "code " << code;
    const std::uint32_t expected = out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24;
    EXPECT_EQ(static_cast<std::uint32_t>(base::Cp437ToUnicode(static_cast<std::uint8_t>(code))),
              expected)
        << "code " << code;
  }
  iconv_close(converter);
}

// No code comes out as a control character, and apart from the three blanks
// every code has a character of its own.
TEST(Cp437Test, EveryCodeIsADistinctPrintableCharacter) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t c = base::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << "code " << code;
    if (code != 0x00 && code != 0x20 && code != 0xFF) {
      EXPECT_TRUE(seen.insert(c).second) << "code " << code;
    }
  }
}

TEST(Cp437Test, Utf8ShowsEveryByteAsItsGlyph) {
  const struct {
    std::string_view bytes;
    std::string_view utf8;
  } kCases[] = {
      {"A\x1B[2J", "A\xE2\x86\x90[2J"},                          // ESC is the left arrow
      {std::string_view("\0\xFF", 2), "  "},                     // the blanks
      {"\x80\xE1", "\xC3\x87\xC3\x9F"},                          // two-byte characters
      {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},  // three-byte ones
      {"\r\n\t", "\xE2\x99\xAA\xE2\x97\x99\xE2\x97\x8B"},
  };
  for (const auto& c : kCases) EXPECT_EQ(base::Cp437ToUtf8(c.bytes), c.utf8);

  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  for (char byte : base::Cp437ToUtf8(all)) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_FALSE(b < 0x20 || b == 0x7F) << "raw control byte " << int{b};
  }
}

}  // namespace
