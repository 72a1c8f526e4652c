/*
 * Translates PC text attributes into terminal colour sequences and chooses how many colours to
 * use. PlanColours picks a depth from what the terminal reports, and SgrForAttribute then writes
 * one attribute at that depth, going through Nearest256 for the 256-colour palette and AnsiColour
 * for the smaller ones. Nothing here keeps state between calls.
 */
#include "host/terminal/terminal_colours.hpp"

#include <array>

#include "base/pc_palette.hpp"

namespace host {
namespace {

// The levels of the 256-colour cube, as xterm defines them.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int DistanceSquared(Rgb a, int r, int g, int b) {
  const int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

// Valid for 16..255 only. Cube entries are 16 + 36 * red + 6 * green + blue, each level 0..5:
// index 196 gives cube 180, so levels 5, 0, 0 and the colour 255, 0, 0. The grey ramp runs from 8
// at index 232 to 238 at index 255.
Rgb Palette256(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube / 36)]),
          static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)]),
          static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube % 6)])};
}

void AppendNumber(std::string& out, int n) {
  out += ';';
  out += std::to_string(n);
}

void AppendRgb(std::string& out, int selector, Rgb c) {
  AppendNumber(out, selector);
  AppendNumber(out, 2);
  AppendNumber(out, c.r);
  AppendNumber(out, c.g);
  AppendNumber(out, c.b);
}

}  // namespace

int Nearest256(Rgb colour) {
  int best = 16;
  int best_distance = 1 << 30;
  for (int index = 16; index < 256; ++index) {
    const Rgb entry = Palette256(index);
    const int distance = DistanceSquared(colour, entry.r, entry.g, entry.b);
    // On a tie the lower index stays, so a colour found in both the cube and the grey ramp gets
    // its cube entry.
    if (distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best;
}

int AnsiColour(int pc_colour) {
  const int c = pc_colour & 15;
  // Swaps bits 0 and 2 and keeps bits 1 and 3: PC 12 (1100) becomes ANSI 9 (1001).
  return (c & 8) | (c & 1) << 2 | (c & 2) | (c & 4) >> 2;
}

std::string SgrForAttribute(std::uint8_t attribute, ColourDepth depth) {
  if (depth == ColourDepth::kNone) return {};
  const int foreground = base::Foreground(attribute);
  const int background = base::Background(attribute);
  // The leading 0 resets bold and blink left by the sequence before, so each sequence stands on
  // its own. Attribute 0x1E gives "\x1b[0;1;33;44m" with eight colours and "\x1b[0;93;44m" with
  // sixteen.
  std::string out = "\x1b[0";
  if (depth == ColourDepth::kEight && foreground >= 8) out += ";1";
  if (base::Blinks(attribute)) out += ";5";
  switch (depth) {
    case ColourDepth::kTrueColour:
      AppendRgb(out, 38, base::PcColour(foreground));
      AppendRgb(out, 48, base::PcColour(background));
      break;
    case ColourDepth::k256:
      AppendNumber(out, 38);
      AppendNumber(out, 5);
      AppendNumber(out, Nearest256(base::PcColour(foreground)));
      AppendNumber(out, 48);
      AppendNumber(out, 5);
      AppendNumber(out, Nearest256(base::PcColour(background)));
      break;
    case ColourDepth::kSixteen: {
      const int ansi = AnsiColour(foreground);
      // The bright colours have their own range, 90..97: ANSI 9 becomes 91. Backgrounds have three
      // bits, so 40..47 is enough for them.
      AppendNumber(out, ansi < 8 ? 30 + ansi : 90 + ansi - 8);
      AppendNumber(out, 40 + AnsiColour(background));
      break;
    }
    case ColourDepth::kEight:
      AppendNumber(out, 30 + (AnsiColour(foreground) & 7));
      AppendNumber(out, 40 + AnsiColour(background));
      break;
    case ColourDepth::kNone:
      break;
  }
  out += 'm';
  return out;
}

bool SaysTrueColour(std::string_view colorterm) {
  return colorterm == "truecolor" || colorterm == "24bit";
}

ColourPlan PlanColours(const TerminalColourFacts& facts) {
  ColourPlan plan;
  // Fewer than 8 colours means none at all, whatever the other facts say.
  if (facts.colours < 8) return plan;
  if (facts.direct_colour || facts.colours >= (1 << 24)) {
    plan.curses = CursesColours::kDirect;
    plan.lines = ColourDepth::kTrueColour;
    return plan;
  }
  if (facts.colours >= 256) {
    // The palette is changed only when it can also be put back; otherwise the user's colours would
    // stay altered after the program.
    plan.curses = facts.can_change_colour && facts.resets_colours ? CursesColours::kTuned256
                                                                  : CursesColours::k256;
    plan.lines = ColourDepth::k256;
  } else if (facts.colours >= 16) {
    plan.curses = CursesColours::kSixteen;
    plan.lines = ColourDepth::kSixteen;
  } else {
    plan.curses = CursesColours::kEight;
    plan.lines = ColourDepth::kEight;
  }
  // Text written after the program has let go of the screen can be exact even
  // where the full-screen drawing could not.
  if (SaysTrueColour(facts.colorterm)) plan.lines = ColourDepth::kTrueColour;
  return plan;
}

std::string DirectColourVariant(std::string_view term) {
  if (term.empty() || term.ends_with("-direct")) return {};
  // At most one suffix is taken off, and a name without any just gains the new one: "screen"
  // becomes "screen-direct".
  for (const std::string_view suffix : {"-256color", "-88color", "-16color", "-color"}) {
    if (term.ends_with(suffix)) {
      term.remove_suffix(suffix.size());
      break;
    }
  }
  return std::string(term) + "-direct";
}

}  // namespace host
