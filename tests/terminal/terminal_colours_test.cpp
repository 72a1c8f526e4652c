/*
 * Checks the choice of colours for a terminal: mapping the 16 PC colours to other palettes,
 * building the escape sequence for an attribute, and planning which colour modes to use. The tests
 * are tables of inputs and exact results, so a change in a mapping shows up as a failed row. The
 * sequence tests rest on the two mappings checked first.
 */
#include "host/terminal/terminal_colours.hpp"

#include <gtest/gtest.h>

#include <array>

namespace host {
namespace {

// A cube entry is 16 + 36 r + 6 g + b with levels 0 to 5. Yellow, FF FF 55, has the levels 5, 5, 1
// and gives 227. The 16 expected entries all differ, so no two PC colours merge.
TEST(TerminalColours, EachPcColourHasItsOwnNearest256Entry) {
  // Cube levels 0, 95, 175, 255 for the PC's 0x00, 0x55, 0xAA, 0xFF; the greys
  // come from the grey ramp (168 and 88), which is nearer than the cube.
  constexpr std::array<int, 16> kExpected = {16,  19, 34, 37, 124, 127, 130, 248,
                                             240, 63, 83, 87, 203, 207, 227, 231};
  for (int c = 0; c < 16; ++c)
    EXPECT_EQ(Nearest256(base::PcColour(c)), kExpected[c]) << "colour " << c;
}

// Bits 0 and 2 change places, bits 1 and 3 stay: 6 (110) becomes 3 (011), and 12 becomes 9.
TEST(TerminalColours, PcColoursInAnsiOrderSwapBlueAndRed) {
  constexpr std::array<int, 16> kExpected = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(AnsiColour(c), kExpected[c]) << "colour " << c;
}

// Each sequence starts with 0, so nothing is left over from the attribute before. For 0x1E the
// foreground 14 becomes ANSI 11: 93 at 16 colours, but bold plus 33 at 8, which has no bright
// codes. 0xC1 splits into blink, background 4 and foreground 1.
TEST(TerminalColours, SgrAtEveryDepth) {
  struct Case {
    std::uint8_t attribute;
    ColourDepth depth;
    const char* expected;
  };
  const Case cases[] = {
      // The closing banner: yellow on blue.
      {0x1E, ColourDepth::kTrueColour, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
      {0x1E, ColourDepth::k256, "\x1b[0;38;5;227;48;5;19m"},
      {0x1E, ColourDepth::kSixteen, "\x1b[0;93;44m"},
      {0x1E, ColourDepth::kEight, "\x1b[0;1;33;44m"},
      {0x1E, ColourDepth::kNone, ""},
      // Brown on light grey: a dark foreground stays dark at 8 colours.
      {0x76, ColourDepth::kEight, "\x1b[0;33;47m"},
      {0x76, ColourDepth::kSixteen, "\x1b[0;33;47m"},
      // Blink is bit 7; the background has only 3 bits.
      {0x8F, ColourDepth::kTrueColour, "\x1b[0;5;38;2;255;255;255;48;2;0;0;0m"},
      {0xC1, ColourDepth::k256, "\x1b[0;5;38;5;19;48;5;124m"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SgrForAttribute(c.attribute, c.depth), c.expected)
        << "attribute " << int{c.attribute} << " depth " << static_cast<int>(c.depth);
}

// The full screen (curses) and the printed lines are planned separately. COLORTERM raises only the
// lines to exact colours, and only with the values truecolor and 24bit; with 0 colours it is
// ignored. Tuning the palette needs both abilities, setting it and putting it back.
TEST(TerminalColours, PlanFollowsWhatTheTerminalSays) {
  struct Case {
    const char* what;
    TerminalColourFacts facts;
    CursesColours curses;
    ColourDepth lines;
  };
  const Case cases[] = {
      {"no colours",
       {0, false, false, false, "truecolor"},
       CursesColours::kNone,
       ColourDepth::kNone},
      {"8 colours", {8, false, false, false, ""}, CursesColours::kEight, ColourDepth::kEight},
      {"16 colours", {16, false, false, false, ""}, CursesColours::kSixteen, ColourDepth::kSixteen},
      {"256 colours", {256, false, false, false, ""}, CursesColours::k256, ColourDepth::k256},
      {"a palette that can be set and put back",
       {256, false, true, true, ""},
       CursesColours::kTuned256,
       ColourDepth::k256},
      {"a palette that cannot be put back stays alone",
       {256, false, true, false, ""},
       CursesColours::k256,
       ColourDepth::k256},
      {"direct colour in terminfo",
       {1 << 24, true, false, false, ""},
       CursesColours::kDirect,
       ColourDepth::kTrueColour},
      {"COLORTERM makes the lines exact",
       {256, false, false, false, "truecolor"},
       CursesColours::k256,
       ColourDepth::kTrueColour},
      {"COLORTERM=24bit too",
       {256, false, true, true, "24bit"},
       CursesColours::kTuned256,
       ColourDepth::kTrueColour},
      {"another COLORTERM says nothing",
       {256, false, false, false, "yes"},
       CursesColours::k256,
       ColourDepth::k256},
  };
  for (const Case& c : cases) {
    const ColourPlan plan = PlanColours(c.facts);
    EXPECT_EQ(plan.curses, c.curses) << c.what;
    EXPECT_EQ(plan.lines, c.lines) << c.what;
  }
}

// Only the last part, the colour count, is replaced, so the inner hyphen of rxvt-unicode stays. A
// name without a count gets the suffix appended. An empty result means there is no variant to try,
// as for a type that is already direct.
TEST(TerminalColours, DirectColourVariantOfATerminalType) {
  EXPECT_EQ(DirectColourVariant("xterm-256color"), "xterm-direct");
  EXPECT_EQ(DirectColourVariant("tmux-256color"), "tmux-direct");
  EXPECT_EQ(DirectColourVariant("xterm"), "xterm-direct");
  EXPECT_EQ(DirectColourVariant("rxvt-unicode-88color"), "rxvt-unicode-direct");
  EXPECT_EQ(DirectColourVariant("xterm-direct"), "");
  EXPECT_EQ(DirectColourVariant(""), "");
}

}  // namespace
}  // namespace host
