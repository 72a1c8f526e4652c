// fontgen: turns Linux console fonts (PSF1 or PSF2, usually gzip-compressed)
// into a C++ table of 256 glyphs in code page 437 order, for the build.
//
//   fontgen <in.psf[.gz]> <height 8|16> <array name> <out.cpp> [<fallback.psf[.gz]>...]
//
// Each code 0..255 is looked up through the font's Unicode table by the glyph
// the PC shows for it (base::Cp437ToUnicode). Codes 0x00 and 0xFF are always
// blank. A font may be taller than the table: its glyphs are cut to the top
// rows when every row cut off is blank or repeats the row above it (a line or
// block running on past the cell, as in the 8 x 9 fonts).
//
// Where the font lacks the code point, or its glyph does not fit, the fallback
// fonts are tried for it, then known look-alike code points, in the font and
// then in the fallbacks. A look-alike counts only if its glyph is not the
// glyph of another code page 437 character (some fonts fold U+25B6 into the
// arrow U+2192, for example). Failing all that, a non-essential code gets the
// font's replacement glyph (or a blank) with a warning, and an essential one
// (printable ASCII, box drawing and blocks) fails the run.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cp437.hpp"
#include "base/utf8.hpp"

namespace {

struct Font {
  std::string path;
  int width = 0;
  int height = 0;
  int bytes_per_glyph = 0;
  std::vector<std::uint8_t> glyphs;    // glyph_count * bytes_per_glyph
  std::map<char32_t, int> by_unicode;  // the first glyph listing each code point
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "fontgen: error: %s\n", message.c_str());
  std::exit(1);
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) Fail("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[16384];
  for (;;) {
    const int n = gzread(file, buffer, sizeof buffer);
    if (n < 0) {
      int code = 0;
      const std::string what = gzerror(file, &code);
      gzclose(file);
      Fail("cannot read " + path + ": " + what);
    }
    if (n == 0) break;
    data.insert(data.end(), buffer, buffer + n);
  }
  gzclose(file);
  return data;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

void AddMapping(Font& font, char32_t c, int glyph) {
  font.by_unicode.emplace(c, glyph);
}

// PSF1: 4-byte header; the table lists, per glyph, 16-bit code points ending
// with 0xFFFF. 0xFFFE starts the glyph's multi-code-point sequences, which a
// single code page 437 code never needs, so they are skipped.
void ParsePsf1(const std::vector<std::uint8_t>& d, const std::string& path, Font& font) {
  const std::uint8_t mode = d[2];
  const int count = (mode & 0x01) ? 512 : 256;
  font.width = 8;
  font.height = d[3];
  font.bytes_per_glyph = d[3];
  const std::size_t glyph_end = 4 + static_cast<std::size_t>(count) * font.bytes_per_glyph;
  if (font.height == 0 || d.size() < glyph_end) Fail(path + ": truncated PSF1 font");
  font.glyphs.assign(d.begin() + 4, d.begin() + static_cast<std::ptrdiff_t>(glyph_end));
  if (!(mode & 0x02)) Fail(path + ": the font has no Unicode table");
  std::size_t at = glyph_end;
  for (int glyph = 0; glyph < count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      if (at + 2 > d.size()) Fail(path + ": truncated Unicode table");
      const std::uint16_t u = static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) in_sequences = true;
      if (!in_sequences) AddMapping(font, u, glyph);
    }
  }
}

// PSF2: 32-byte header; the table lists, per glyph, UTF-8 characters ending
// with 0xFF. 0xFE starts the multi-code-point sequences, skipped as for PSF1.
void ParsePsf2(const std::vector<std::uint8_t>& d, const std::string& path, Font& font) {
  if (d.size() < 32) Fail(path + ": truncated PSF2 header");
  const std::uint32_t header_size = Le32(d, 8);
  const std::uint32_t flags = Le32(d, 12);
  const std::uint32_t count = Le32(d, 16);
  const std::uint32_t glyph_size = Le32(d, 20);
  font.height = static_cast<int>(Le32(d, 24));
  font.width = static_cast<int>(Le32(d, 28));
  font.bytes_per_glyph = static_cast<int>(glyph_size);
  const std::size_t glyph_end = header_size + static_cast<std::size_t>(count) * glyph_size;
  if (font.height < 1 || font.height > 64 || font.width < 1 || font.width > 64 ||
      glyph_size < static_cast<std::uint32_t>(font.height * ((font.width + 7) / 8))) {
    Fail(path + ": implausible PSF2 glyph size");
  }
  if (count == 0 || d.size() < glyph_end) Fail(path + ": truncated PSF2 font");
  font.glyphs.assign(d.begin() + header_size, d.begin() + static_cast<std::ptrdiff_t>(glyph_end));
  if (!(flags & 0x01)) Fail(path + ": the font has no Unicode table");
  std::size_t at = glyph_end;
  for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      if (at >= d.size()) Fail(path + ": truncated Unicode table");
      if (d[at] == 0xFF) {
        ++at;
        break;
      }
      if (d[at] == 0xFE) {
        in_sequences = true;
        ++at;
        continue;
      }
      const base::Utf8Char c = base::DecodeUtf8(
          std::string_view(reinterpret_cast<const char*>(d.data()) + at, d.size() - at));
      if (c.result != base::Utf8Char::Result::kChar)
        Fail(path + ": malformed UTF-8 in the Unicode table");
      at += c.length;
      if (!in_sequences) AddMapping(font, c.code_point, static_cast<int>(glyph));
    }
  }
}

Font LoadFont(const std::string& path) {
  const std::vector<std::uint8_t> d = ReadAll(path);
  Font font;
  font.path = path;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    ParsePsf1(d, path, font);
  } else if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    ParsePsf2(d, path, font);
  } else {
    Fail(path + ": not a PSF1 or PSF2 font");
  }
  return font;
}

// Look-alike code points to try when a font lacks the one code page 437 names.
std::vector<char32_t> Equivalents(char32_t c) {
  switch (c) {
    case U' ':
      return {U'\u00A0', U'\u2002', U'\u2003'};  // no-break, en and em spaces
    case U'\u2022':                              // bullet (7)
      return {U'\u2219', U'\u25CF', U'\u00B7'};
    case U'\u2219':  // bullet operator (0xF9)
      return {U'\u2022', U'\u00B7', U'\u22C5'};
    case U'\u00B7':  // middle dot (0xFA)
      return {U'\u2219', U'\u22C5', U'\u2022'};
    case U'\u00DF':  // sharp s (0xE1), drawn like a beta
      return {U'\u03B2'};
    case U'\u00B5':  // micro sign (0xE6)
      return {U'\u03BC'};
    case U'\u03A9':  // Omega (0xEA)
      return {U'\u2126'};
    case U'\u03A3':  // Sigma (0xE4)
      return {U'\u2211'};
    case U'\u03B5':  // epsilon (0xEE)
      return {U'\u2208', U'\u03F5'};
    case U'\u03C6':  // phi (0xED)
      return {U'\u03D5', U'\u2205', U'\u00F8'};
    case U'\u03B4':  // delta (0xEB)
      return {U'\u00F0'};
    case U'\u25A0':  // black square (0xFE)
      return {U'\u25AE', U'\u2B1B', U'\u25AA'};
    case U'\u25AC':  // black rectangle (0x16)
      return {U'\u2582', U'\u2583', U'\u2584'};
    case U'\u221F':  // right angle (0x1C)
      return {U'\u2319'};
    case U'\u25BA':  // right pointer (0x10)
      return {U'\u25B6'};
    case U'\u25C4':  // left pointer (0x11)
      return {U'\u25C0'};
    case U'\u25CB':  // white circle (9)
      return {U'\u25EF', U'\u26AA'};
    case U'\u2665':  // heart suit (3)
      return {U'\u2661', U'\u2764'};
    case U'\u2666':  // diamond suit (4)
      return {U'\u25C6', U'\u2662'};
    case U'\u2663':  // club suit (5)
      return {U'\u2667'};
    case U'\u2660':  // spade suit (6)
      return {U'\u2664'};
    case U'\u263C':  // sun (0x0F)
      return {U'\u2600'};
    default:
      return {};
  }
}

// Printable ASCII, box drawing and blocks: the game's text and frames cannot do
// without them, so their absence fails the build.
bool Essential(int code) {
  return (code >= 0x21 && code <= 0x7E) || (code >= 0xB0 && code <= 0xDF);
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

bool ValidIdentifier(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                    (ch >= '0' && ch <= '9') || ch == '_';
    if (!ok) return false;
  }
  return true;
}

std::string Basename(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CodePoint(char32_t c) {
  return "U+" + Hex(static_cast<unsigned>(c), 4);
}

// One font with its glyph for each code page 437 code that it has exactly.
struct Source {
  Font font;
  std::vector<std::optional<int>> exact;  // by code
};

Source MakeSource(Font font) {
  Source source{std::move(font), std::vector<std::optional<int>>(256)};
  for (int code = 0; code < 256; ++code) {
    const char32_t c = base::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    const auto it = source.font.by_unicode.find(c);
    if (it != source.font.by_unicode.end()) source.exact[code] = it->second;
  }
  return source;
}

// The top `height` rows of a glyph of `source`, if the glyph fits in them.
std::optional<std::vector<std::uint8_t>> Rows(const Source& source, int glyph, int height) {
  const Font& font = source.font;
  if (font.width != 8 || font.height < height) return std::nullopt;
  const std::uint8_t* bits =
      font.glyphs.data() + static_cast<std::size_t>(glyph) * font.bytes_per_glyph;
  for (int row = height; row < font.height; ++row) {
    if (bits[row] != 0 && bits[row] != bits[row - 1]) return std::nullopt;
  }
  return std::vector<std::uint8_t>(bits, bits + height);
}

// A look-alike of `wanted` in `source`, unless its glyph belongs to another code.
std::optional<std::pair<int, char32_t>> LookAlike(const Source& source, int code, char32_t wanted) {
  for (char32_t alt : Equivalents(wanted)) {
    const auto it = source.font.by_unicode.find(alt);
    if (it == source.font.by_unicode.end()) continue;
    bool taken = false;
    for (int other = 0; other < 256; ++other) {
      if (other != code && source.exact[other] == it->second) taken = true;
    }
    if (!taken) return std::pair{it->second, alt};
  }
  return std::nullopt;
}

struct Glyph {
  std::vector<std::uint8_t> rows;
  std::string note;         // how the glyph was found, when not directly
  bool substitute = false;  // a stand-in, not the character itself
};

// The glyph of `code`, or nullopt if an essential glyph is missing.
std::optional<Glyph> Resolve(const std::vector<Source>& sources, int code, int height) {
  const std::vector<std::uint8_t> blank(static_cast<std::size_t>(height), 0);
  // 0x00 and 0xFF show nothing on the PC, whatever a font puts there.
  if (code == 0x00 || code == 0xFF) return Glyph{blank, ""};
  const char32_t wanted = base::Cp437ToUnicode(static_cast<std::uint8_t>(code));
  const Source& main_source = sources.front();
  if (main_source.exact[code]) {
    if (auto rows = Rows(main_source, *main_source.exact[code], height)) return Glyph{*rows, ""};
  }

  for (std::size_t i = 1; i < sources.size(); ++i) {
    if (!sources[i].exact[code]) continue;
    if (auto rows = Rows(sources[i], *sources[i].exact[code], height)) {
      return Glyph{*rows, CodePoint(wanted) + " from " + Basename(sources[i].font.path)};
    }
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const auto alike = LookAlike(sources[i], code, wanted);
    if (!alike) continue;
    if (auto rows = Rows(sources[i], alike->first, height)) {
      std::string note = CodePoint(alike->second) + " in place of " + CodePoint(wanted);
      if (i > 0) note += " from " + Basename(sources[i].font.path);
      return Glyph{*rows, note};
    }
  }
  if (code == 0x20) return Glyph{blank, "blank"};
  if (Essential(code)) return std::nullopt;
  const auto replacement = main_source.font.by_unicode.find(U'\uFFFD');
  if (replacement != main_source.font.by_unicode.end()) {
    if (auto rows = Rows(main_source, replacement->second, height)) {
      return Glyph{*rows, "U+FFFD in place of " + CodePoint(wanted), true};
    }
  }
  return Glyph{blank, "blank in place of " + CodePoint(wanted), true};
}

void WriteFile(const std::string& path, const std::string& text) {
  // Written under a temporary name and renamed, so that a failed run never
  // leaves a partial table that the build would take as up to date.
  const std::string temp_path = path + ".tmp";
  std::FILE* out = std::fopen(temp_path.c_str(), "wb");
  if (out == nullptr) Fail("cannot create " + temp_path);
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fclose(out) != 0 || !written) {
    std::remove(temp_path.c_str());
    Fail("cannot write " + temp_path);
  }
  if (std::rename(temp_path.c_str(), path.c_str()) != 0) {
    std::remove(temp_path.c_str());
    Fail("cannot rename " + temp_path + " to " + path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: fontgen <in.psf[.gz]> <height 8|16> <array name> <out.cpp> "
                 "[<fallback.psf[.gz]>...]\n");
    return 2;
  }
  const std::string in_path = argv[1];
  const std::string height_text = argv[2];
  const std::string name = argv[3];
  const std::string out_path = argv[4];
  if (height_text != "8" && height_text != "16") Fail("height must be 8 or 16");
  const int height = std::stoi(height_text);
  if (!ValidIdentifier(name)) Fail("not a C++ identifier: " + name);

  std::vector<Source> sources;
  sources.push_back(MakeSource(LoadFont(in_path)));
  const Font& main_font = sources.front().font;
  if (main_font.width != 8 || main_font.height < height) {
    Fail(in_path + " is " + std::to_string(main_font.width) + "x" +
         std::to_string(main_font.height) + ", too small for 8x" + height_text);
  }
  for (int i = 5; i < argc; ++i) sources.push_back(MakeSource(LoadFont(argv[i])));

  std::string rows_text;
  bool missing_essential = false;
  for (int code = 0; code < 256; ++code) {
    const char32_t wanted = base::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    const std::optional<Glyph> glyph = Resolve(sources, code, height);
    if (!glyph) {
      std::fprintf(stderr, "fontgen: error: %s: code 0x%02X: no glyph for %s in %d rows\n",
                   in_path.c_str(), code, CodePoint(wanted).c_str(), height);
      missing_essential = true;
      continue;
    }
    if (!glyph->note.empty() && code != 0x20) {
      std::fprintf(stderr, "fontgen: %s%s: code 0x%02X: %s\n", glyph->substitute ? "warning: " : "",
                   Basename(in_path).c_str(), code, glyph->note.c_str());
    }
    rows_text += "    {";
    for (int row = 0; row < height; ++row) {
      if (row > 0) rows_text += ", ";
      rows_text += "0x" + Hex(glyph->rows[static_cast<std::size_t>(row)], 2);
    }
    rows_text += "},  // 0x" + Hex(static_cast<unsigned>(code), 2) + " " + CodePoint(wanted);
    if (!glyph->note.empty()) rows_text += " (" + glyph->note + ")";
    rows_text += "\n";
  }
  if (missing_essential) Fail(in_path + " lacks essential glyphs; choose another font");

  std::string text = "// Generated by tools/fontgen from " + Basename(in_path) + "; do not edit.\n";
  if (sources.size() > 1) {
    text += "// Fallback fonts:";
    for (std::size_t i = 1; i < sources.size(); ++i) text += " " + Basename(sources[i].font.path);
    text += "\n";
  }
  text += "#include \"fonts/pc_fonts.hpp\"\n\nnamespace fonts {\n\n";
  text += "const std::uint8_t " + name + "[256][" + height_text + "] = {\n";
  text += rows_text;
  text += "};\n\n}  // namespace fonts\n";
  WriteFile(out_path, text);
  return 0;
}
