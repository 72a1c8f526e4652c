#pragma once
// The 16 PC text colours on a terminal: their RGB values, the nearest colours
// of the 256- and 8/16-colour palettes, and how a terminal is told about them.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/pc_palette.hpp"
#include "host/host.hpp"

namespace host {

// What a terminal can show.
enum class ColourDepth {
  kNone,       // no colours at all: plain text
  kEight,      // the 8 ANSI colours; bright foregrounds shown bold
  kSixteen,    // the 16 ANSI colours
  k256,        // the 256-colour palette: the nearest of its cube and grey ramp
  kTrueColour  // 24-bit colour: exact
};

// The entry of the 256-colour palette, from its 6x6x6 cube and its grey ramp
// (16..255), nearest to `colour`. Entries 0..15 are left out: each terminal
// shows its own colours for them.
int Nearest256(Rgb colour);

// The ANSI colour number (0..15: black, red, green, yellow, blue, magenta,
// cyan, white, then the bright ones) of a PC colour. The PC counts blue as bit
// 0 and red as bit 2; ANSI the other way round.
int AnsiColour(int pc_colour);

// The SGR sequence that shows text of PC `attribute` (foreground bits 0..3,
// background bits 4..6, blink bit 7) at `depth`, all other attributes reset:
// "\x1b[0;...m". Empty for ColourDepth::kNone.
std::string SgrForAttribute(std::uint8_t attribute, ColourDepth depth);

// What a terminal says about itself, from its terminfo entry and environment.
struct TerminalColourFacts {
  int colours = 0;                 // terminfo "colors"
  bool direct_colour = false;      // terminfo "RGB": colour numbers are 24-bit RGB
  bool can_change_colour = false;  // terminfo "ccc" with "initc": palette entries can be set
  bool resets_colours = false;     // terminfo "oc": the palette can be put back
  std::string_view colorterm;      // $COLORTERM ("truecolor" or "24bit" when it has 24-bit colour)
};

// How the full-screen drawing gives the terminal its colours.
enum class CursesColours {
  kNone,
  kEight,
  kSixteen,
  k256,       // nearest palette entries
  kTuned256,  // the nearest palette entries, set to the exact PC colours while the
              // program runs and put back at the end: exact where the terminal
              // takes palette changes, nearest where it ignores them
  kDirect,    // 24-bit colour numbers
};

// The colour plan for one terminal.
struct ColourPlan {
  CursesColours curses = CursesColours::kNone;
  ColourDepth lines = ColourDepth::kNone;  // for the last screen left as lines
};

bool SaysTrueColour(std::string_view colorterm);
ColourPlan PlanColours(const TerminalColourFacts& facts);

// The terminfo name of the 24-bit variant of `term` (xterm-256color ->
// xterm-direct), tried when $COLORTERM says the terminal has 24-bit colour but
// its terminfo entry does not. Empty when `term` is one already.
std::string DirectColourVariant(std::string_view term);

}  // namespace host
