/*
 * Checks how a text screen of character and attribute cells becomes lines of UTF-8 with colour
 * sequences. Each test fills a Screen, takes a view of it and compares the whole output at one or
 * more colour depths. What counts as blank depends on the depth: a space on a coloured background
 * matters only where colour can be shown.
 */
#include "host/terminal/screen_lines.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace host {
namespace {

// A screen of cells to draw on, starting as light grey blanks on black. In an attribute the low
// four bits are the foreground, the next three the background.
class Screen {
 public:
  Screen() { cells_.fill({' ', 0x07}); }
  // Does not wrap or clip: text longer than the rest of its row runs on into the next one.
  void Write(int column, int row, std::string_view text, std::uint8_t attribute) {
    for (char c : text)
      cells_[static_cast<std::size_t>(row * kTextColumns + column++)] = {
          static_cast<std::uint8_t>(c), attribute};
  }
  void Fill(int row, std::uint8_t character, std::uint8_t attribute) {
    for (int column = 0; column < kTextColumns; ++column)
      cells_[static_cast<std::size_t>(row * kTextColumns + column)] = {character, attribute};
  }
  // The view points into cells_, so it is valid only while this Screen lives.
  ScreenView View() const {
    ScreenView view;
    view.cells = cells_.data();
    return view;
  }

 private:
  std::array<TextCell, kTextColumns * kTextRows> cells_{};
};

// The second piece starts at column 16, right after the 16 characters of the first. Both share
// attribute 0x1E, so one colour sequence covers them. The black blanks to the right and the empty
// rows below are dropped.
TEST(ScreenLines, ClosingBannerIsItsRowsUpToTheBannerWithItsColours) {
  Screen screen;
  for (int row = 0; row < kTextRows; ++row) screen.Fill(row, ' ', 0x0E);  // cleared to black
  screen.Write(0, 1, "Palominka v.3.1 ", 0x1E);
  screen.Write(16, 1, "95.", 0x1E);
  EXPECT_EQ(TextScreenAsLines(screen.View(), ColourDepth::k256),
            "\n\x1b[0;38;5;227;48;5;19mPalominka v.3.1 95.\x1b[0m\n");
  EXPECT_EQ(TextScreenAsLines(screen.View(), ColourDepth::kTrueColour),
            "\n\x1b[0;38;2;255;255;85;48;2;0;0;170mPalominka v.3.1 95.\x1b[0m\n");
  EXPECT_EQ(TextScreenAsLines(screen.View(), ColourDepth::kNone), "\nPalominka v.3.1 95.\n");
}

// The ten black blanks before the bar are written out because they place it at column 10. Without
// colours the bar cannot be seen, so its row becomes empty, as do the blue blanks after "ab".
TEST(ScreenLines, BlanksOnAColouredBackgroundShowAndAreKept) {
  Screen screen;
  screen.Write(0, 0, "ab", 0x07);
  screen.Write(2, 0, "  ", 0x17);  // blue blanks after the text
  screen.Write(4, 0, "   ", 0x07);
  screen.Write(10, 2, "    ", 0x10);  // a blue bar on its own in row 3
  // Blanks of another colour on the same background need no new sequence.
  screen.Write(0, 4, "x", 0x1F);
  screen.Write(1, 4, " ", 0x1E);
  screen.Write(2, 4, "y", 0x1F);
  EXPECT_EQ(TextScreenAsLines(screen.View(), ColourDepth::kSixteen),
            "\x1b[0;37;40mab\x1b[0;37;44m  \x1b[0m\n"
            "\n"
            "\x1b[0;37;40m          \x1b[0;30;44m    \x1b[0m\n"
            "\n"
            "\x1b[0;97;44mx y\x1b[0m\n");
  EXPECT_EQ(TextScreenAsLines(screen.View(), ColourDepth::kNone), "ab\n\n\n\nx y\n");
}

TEST(ScreenLines, EveryByteIsAGlyphAndNoneIsAControlCode) {
  Screen screen;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    // The explicit length of 1 lets code 0 reach the screen too; a C string would end at it.
    screen.Write(code % 64, code / 64, std::string(1, static_cast<char>(c)), 0x07);
  }
  screen.Write(0, 5, "\x1b[2J\x1b]0;x\x07\r\n\b", 0x07);
  const std::string plain = TextScreenAsLines(screen.View(), ColourDepth::kNone);
  for (const char c : plain)
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << "control byte " << int{c};
  // Here the line feed is a cell's character and shows as U+25D9; the only real line ends are
  // those between rows.
  EXPECT_NE(plain.find("\u2190[2J\u2190]0;x\u2022\u266A\u25D9\u25D8\n"), std::string::npos);
  EXPECT_EQ(plain.find(" \u263A\u263B\u2665"), 0u);  // code 0 shows as a blank
}

// The red row is the last, so with colours it keeps the 24 empty rows above it as line ends.
TEST(ScreenLines, ABlankScreenLeavesNothing) {
  Screen screen;
  screen.Fill(24, 0x00, 0x4F);  // NUL bytes show as blanks, but on red they show
  EXPECT_EQ(TextScreenAsLines(screen.View(), ColourDepth::kNone), "");
  EXPECT_EQ(TextScreenAsLines(screen.View(), ColourDepth::kEight),
            std::string(24, '\n') + "\x1b[0;1;37;41m" + std::string(80, ' ') + "\x1b[0m\n");
  Screen blank;
  EXPECT_EQ(TextScreenAsLines(blank.View(), ColourDepth::k256), "");
}

// Unlike a screen cell, a line feed in line output stays a line end, while ESC and code 3 become
// glyphs.
TEST(ScreenLines, LineOutputKeepsLineEndsAndShowsEveryOtherByte) {
  EXPECT_EQ(LineOutputAsUtf8("\nab\x1b[1m\n\x03\xc9"), "\nab\u2190[1m\n\u2665\u2554");
}

}  // namespace
}  // namespace host
