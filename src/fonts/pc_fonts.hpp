#pragma once
// The PC's bitmap fonts in code page 437 order. The tables are generated at build
// time by tools/fontgen from Debian's console fonts, so that no font file of
// the original is needed and every glyph comes from a package the build has.

#include <cstdint>

namespace fonts {

// 8 x 8 glyphs (the graphics font): byte k is pixel row k, bit 7 the leftmost.
extern const std::uint8_t kFont8x8[256][8];
// 8 x 16 glyphs (VGA text mode), laid out the same way.
extern const std::uint8_t kFont8x16[256][16];

}  // namespace fonts
