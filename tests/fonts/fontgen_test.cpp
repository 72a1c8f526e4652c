// tools/fontgen on small made-up console fonts: which glyph each code gets.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp437.hpp"
#include "base/utf8.hpp"
#include "startup/temp_dir.hpp"

#ifndef FONTGEN_PATH
#error "FONTGEN_PATH must name the fontgen executable"
#endif

namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::uint8_t>;

// A glyph that says which glyph it is: row 0 the low byte of the index, row 1
// the high byte with bit 7 set so that no glyph is blank.
Rows Marker(int index) {
  return {static_cast<std::uint8_t>(index & 0xFF), static_cast<std::uint8_t>(0x80 | index >> 8)};
}

// A console font to write out: glyphs and, per glyph, the code points it shows
// and the multi-code-point sequences it shows.
struct FontSpec {
  int height = 8;
  std::vector<Rows> glyphs;
  std::vector<std::vector<char32_t>> unicode;
  std::vector<std::vector<std::vector<char32_t>>> sequences;

  int Add(Rows rows, std::vector<char32_t> code_points) {
    rows.resize(static_cast<std::size_t>(height), 0);
    glyphs.push_back(std::move(rows));
    unicode.push_back(std::move(code_points));
    sequences.emplace_back();
    return static_cast<int>(glyphs.size()) - 1;
  }
  int AddMarker(std::vector<char32_t> code_points) {
    return Add(Marker(static_cast<int>(glyphs.size())), std::move(code_points));
  }
  void Unmap(char32_t c) {
    for (auto& list : unicode) std::erase(list, c);
  }
};

// A font in which glyph `code` shows the code page 437 character `code` for
// 1..254, plus U+FFFD; code 0, 255 and the space show as markers too, so that
// any blank in the output comes from fontgen.
FontSpec Cp437Font(int height = 8) {
  FontSpec font;
  font.height = height;
  for (int code = 0; code < 256; ++code) {
    std::vector<char32_t> shows;
    if (code >= 1 && code <= 254)
      shows.push_back(base::Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    font.Add(Marker(code), shows);
  }
  return font;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

enum class Format { kPsf1, kPsf2 };

std::string Encode(const FontSpec& font, Format format) {
  std::string out;
  if (format == Format::kPsf1) {
    const std::size_t count = font.glyphs.size() <= 256 ? 256 : 512;
    out += "\x36\x04";
    out += static_cast<char>((count == 512 ? 0x01 : 0) | 0x02 | 0x04);
    out += static_cast<char>(font.height);
    for (std::size_t g = 0; g < count; ++g) {
      for (int row = 0; row < font.height; ++row) {
        out += static_cast<char>(g < font.glyphs.size() ? font.glyphs[g][row] : 0);
      }
    }
    for (std::size_t g = 0; g < count; ++g) {
      if (g < font.glyphs.size()) {
        for (char32_t c : font.unicode[g]) PutLe(out, c, 2);
        for (const auto& sequence : font.sequences[g]) {
          PutLe(out, 0xFFFE, 2);
          for (char32_t c : sequence) PutLe(out, c, 2);
        }
      }
      PutLe(out, 0xFFFF, 2);
    }
  } else {
    out += "\x72\xB5\x4A\x86";
    PutLe(out, 0, 4);   // version
    PutLe(out, 32, 4);  // header size
    PutLe(out, 1, 4);   // flags: has a Unicode table
    PutLe(out, static_cast<std::uint32_t>(font.glyphs.size()), 4);
    PutLe(out, static_cast<std::uint32_t>(font.height), 4);  // bytes per glyph
    PutLe(out, static_cast<std::uint32_t>(font.height), 4);
    PutLe(out, 8, 4);  // width
    for (const Rows& rows : font.glyphs) out.append(rows.begin(), rows.end());
    for (std::size_t g = 0; g < font.glyphs.size(); ++g) {
      for (char32_t c : font.unicode[g]) base::AppendUtf8(c, out);
      for (const auto& sequence : font.sequences[g]) {
        out += '\xFE';
        for (char32_t c : sequence) base::AppendUtf8(c, out);
      }
      out += '\xFF';
    }
  }
  return out;
}

struct Generated {
  bool ok = false;
  std::vector<Rows> table;  // 256 glyphs when ok
  std::string errors;       // what fontgen wrote to stderr
  bool output_exists = false;
};

class FontgenTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = temp_.path(); }

  std::string Write(const std::string& name, const FontSpec& font, Format format) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << Encode(font, format);
    return path.string();
  }

  Generated Generate(const std::string& font, int height,
                     const std::vector<std::string>& fallbacks = {}) {
    const fs::path out = dir_ / "table.cpp";
    const fs::path err = dir_ / "stderr.txt";
    fs::remove(out);
    std::string command = "'" + std::string(FONTGEN_PATH) + "' '" + font + "' " +
                          std::to_string(height) + " kTable '" + out.string() + "'";
    for (const std::string& fallback : fallbacks) command += " '" + fallback + "'";
    command += " 2>'" + err.string() + "'";
    Generated run;
    run.ok = std::system(command.c_str()) == 0;
    std::ifstream err_in(err);
    run.errors.assign(std::istreambuf_iterator<char>(err_in), {});
    run.output_exists = fs::exists(out);
    if (!run.ok || !run.output_exists) return run;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t open = line.find('{');
      const std::size_t close = line.find("},  // 0x");
      if (open == std::string::npos || close == std::string::npos) continue;
      std::stringstream rows(line.substr(open + 1, close - open - 1));
      Rows glyph;
      std::string item;
      while (std::getline(rows, item, ',')) {
        glyph.push_back(static_cast<std::uint8_t>(std::stoul(item, nullptr, 16)));
      }
      run.table.push_back(glyph);
    }
    EXPECT_EQ(run.table.size(), 256u);
    run.table.resize(256);
    return run;
  }

  testing_support::TempDir temp_;  // a folder of this test's own, whatever runs beside it
  fs::path dir_;
};

Rows Padded(Rows rows, int height) {
  rows.resize(static_cast<std::size_t>(height), 0);
  return rows;
}

class FontgenFormatTest : public FontgenTest, public ::testing::WithParamInterface<Format> {};

// Every code gets the glyph that the Unicode table gives its character, not
// the glyph at its index, and not a glyph that shows it only in a sequence.
TEST_P(FontgenFormatTest, MapsEveryCodeThroughTheUnicodeTable) {
  FontSpec font = Cp437Font();
  // 'A' moves to a glyph of its own; glyph 'A' keeps only the sequence A +
  // combining acute, which must not count as 'A'.
  font.Unmap(U'A');
  font.sequences['A'].push_back({U'A', U'\u0301'});
  const int a = font.AddMarker({U'A'});

  const Generated run = Generate(Write("font.psf", font, GetParam()), 8);
  ASSERT_TRUE(run.ok) << run.errors;
  EXPECT_EQ(run.table['A'], Padded(Marker(a), 8));
  for (int code = 1; code <= 254; ++code) {
    if (code == 'A') continue;
    EXPECT_EQ(run.table[code], Padded(Marker(code), 8)) << "code " << code;
  }
  EXPECT_EQ(run.table[0x00], Rows(8, 0)) << "0x00 is blank whatever the font has";
  EXPECT_EQ(run.table[0xFF], Rows(8, 0)) << "0xFF is blank whatever the font has";
  EXPECT_EQ(run.errors, "");
}

std::string FormatName(const ::testing::TestParamInfo<Format>& param) {
  return param.param == Format::kPsf1 ? "Psf1" : "Psf2";
}

INSTANTIATE_TEST_SUITE_P(Formats, FontgenFormatTest,
                         ::testing::Values(Format::kPsf1, Format::kPsf2), FormatName);

TEST_F(FontgenTest, TakesMissingGlyphsFromFallbacksAndLookAlikes) {
  FontSpec font = Cp437Font();
  const int replacement = font.AddMarker({U'\uFFFD'});
  font.Unmap(U'\u2665');  // 3: only the fallback has the heart
  font.Unmap(U'\u263A');  // 1: the fallback's face does not fit in 8 rows
  font.Unmap(U'\u25A0');  // 0xFE: the font has the look-alike U+25AE
  const int look_alike = font.AddMarker({U'\u25AE'});
  font.Unmap(U'\u2022');  // 7: nothing anywhere

  FontSpec fallback;  // 9 rows, like default8x9
  fallback.height = 9;
  const Rows heart = {0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00, 0x00};
  fallback.Add(heart, {U'\u2665'});
  fallback.Add({0x3C, 0x42, 0xA5, 0x81, 0xA5, 0x99, 0x42, 0x00, 0x3C}, {U'\u263A'});

  const Generated run = Generate(Write("font.psf", font, Format::kPsf1), 8,
                                 {Write("fallback.psf", fallback, Format::kPsf2)});
  ASSERT_TRUE(run.ok) << run.errors;
  EXPECT_EQ(run.table[3], Rows(heart.begin(), heart.begin() + 8));
  EXPECT_EQ(run.table[1], Padded(Marker(replacement), 8));
  EXPECT_EQ(run.table[0xFE], Padded(Marker(look_alike), 8));
  EXPECT_EQ(run.table[7], Padded(Marker(replacement), 8));
  EXPECT_NE(run.errors.find("code 0x07"), std::string::npos) << run.errors;
}

// A font that draws U+25B6 with its arrow glyph must not lend the arrow to ►.
TEST_F(FontgenTest, RefusesALookAlikeThatIsAnotherCharactersGlyph) {
  FontSpec font = Cp437Font();
  const int replacement = font.AddMarker({U'\uFFFD'});
  font.Unmap(U'\u25BA');                         // 0x10
  font.unicode[0x1A].push_back(U'\u25B6');       // folded into the arrow → (0x1A)
  font.Unmap(U'\u25C4');                         // 0x11
  const int left = font.AddMarker({U'\u25C0'});  // a triangle of its own

  const Generated run = Generate(Write("font.psf", font, Format::kPsf2), 8);
  ASSERT_TRUE(run.ok) << run.errors;
  EXPECT_EQ(run.table[0x10], Padded(Marker(replacement), 8));
  EXPECT_EQ(run.table[0x11], Padded(Marker(left), 8));
}

TEST_F(FontgenTest, FailsWithoutAnEssentialGlyphAndLeavesNoTable) {
  FontSpec font = Cp437Font();
  font.AddMarker({U'\uFFFD'});
  font.Unmap(U'\u2593');  // 0xB2, the dark shade, an essential block

  const Generated run = Generate(Write("font.psf", font, Format::kPsf1), 8);
  EXPECT_FALSE(run.ok);
  EXPECT_FALSE(run.output_exists);
  EXPECT_NE(run.errors.find("0xB2"), std::string::npos) << run.errors;
}

// A 9-row font serves for 8 rows where the ninth row is blank or repeats the
// eighth (lines running on), and not where it holds anything else.
TEST_F(FontgenTest, CutsATallerFontOnlyWhereNothingIsLost) {
  FontSpec font = Cp437Font(9);
  const int replacement = font.AddMarker({U'\uFFFD'});
  font.glyphs[0xBA] = {0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36};  // ║
  font.glyphs[0x0E] = {0x00, 0x1F, 0x11, 0x1F, 0x11, 0x13, 0x37, 0x32, 0x60};  // ♫ hangs down

  const Generated run = Generate(Write("font.psf", font, Format::kPsf1), 8);
  ASSERT_TRUE(run.ok) << run.errors;
  EXPECT_EQ(run.table[0xBA], Rows(8, 0x36));
  EXPECT_EQ(run.table['A'], Padded(Marker('A'), 8));
  EXPECT_EQ(run.table[0x0E], Padded(Marker(replacement), 8));

  EXPECT_FALSE(Generate(Write("font.psf", font, Format::kPsf1), 16).ok) << "too short for 16";
}

}  // namespace
