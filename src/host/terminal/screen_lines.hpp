#pragma once
// A text screen written out as lines, the way DOS left the last screen of a
// program behind on the monitor.

#include <string>
#include <string_view>

#include "host/host.hpp"
#include "host/terminal/terminal_colours.hpp"

namespace host {

// The 80 x 25 cells of `screen` as UTF-8 lines, each ended by '\n', every byte
// shown as its code page 437 glyph. With colours, each change of colour is an
// SGR sequence and a line that set one ends with a reset; without, the text
// alone. What shows nothing is left out: blanks at the end of a row (on the
// black background, when there are colours) and blank rows at the end.
std::string TextScreenAsLines(const ScreenView& screen, ColourDepth depth);

// Plain line output as UTF-8: line ends stay line ends, every other byte is
// shown as its glyph.
std::string LineOutputAsUtf8(std::string_view cp437_bytes);

}  // namespace host
