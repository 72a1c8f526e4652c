// The layout of the game screen, full and partial, on the simulated machine.

#include <gtest/gtest.h>

#include "fonts/pc_fonts.hpp"
#include "game/game_state.hpp"
#include "game/reels.hpp"
#include "game/scoring.hpp"
#include "platform/pc.hpp"
#include "screen/game_screen.hpp"
#include "screen/picture.hpp"
#include "startup/colour_schemes.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::gameState;
using picture::At;
using picture::Rect;

// Logical colours of the VGA scheme, as palette indexes.
constexpr int c0 = 0, c1 = 1, c2 = 2, c4 = 4, c5 = 5, c14 = 14, c15 = 15;

const std::uint8_t kCrossHatch[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
const std::uint8_t kTitlePattern[8] = {0x66, 0x99, 0x66, 0x99, 0x66, 0x99, 0x66, 0x99};
const std::uint8_t kReelPattern[8] = {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E};

// The pattern is anchored to the screen's origin, not to the rectangle it fills, so neighbouring
// areas join without a seam. The high bit is the leftmost pixel: x 25 gives 25 % 8 = 1 and tests
// mask 0x40. A clear bit shows colour 0.
int PatternPixel(const std::uint8_t (&rows)[8], int colour, int x, int y) {
  return rows[y % 8] & (0x80 >> (x % 8)) ? colour : 0;
}

// Runs first inside each machine run, so that drawing starts from zeroed globals and the VGA
// scheme that the colour constants above assume.
void PrepareMachine() {
  palominka::ZeroFillGlobals();
  palominka::SelectColourScheme(pc::kVgaDriver);
}

// Each call is a machine run of its own, so no test sees what another has drawn. Mode 0 draws the
// whole screen; the partial redraw is mode 1.
picture::Frame FullScreen() {
  return testing_support::RunOnMachine(
             [] {
               PrepareMachine();
               palominka::DrawGameScreen(0);
             },
             testing_support::WithProgramFile())
      .frame;
}

// Pixels of `r` that do not show `rows` in `colour`.
int NotPattern(const picture::Frame& frame, const Rect& r, const std::uint8_t (&rows)[8],
               int colour) {
  // Both corners belong to the rectangle, and each comparison adds 0 or 1 to the count.
  int wrong = 0;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) wrong += At(frame, x, y) != PatternPixel(rows, colour, x, y);
  return wrong;
}

// Tells whether a font pixel, drawn as a square of `size` screen pixels, covers (x, y). With the
// cell at x 540 and size 4, x 547 gives gx = 1, and the glyph reaches to x 571.
bool GlyphPixel(char letter, int cell_x, int cell_y, int size, int x, int y) {
  const int gx = (x - cell_x) / size, gy = (y - cell_y) / size;
  // The checks against the cell's corner are needed because integer division rounds toward zero: x
  // 539 would give gx 0 and count as the first column. They also keep the index and the shift
  // below in range.
  if (x < cell_x || y < cell_y || gx > 7 || gy > 7) return false;
  // The cast keeps a character above 0x7F from becoming a negative index where char is signed.
  return fonts::kFont8x8[static_cast<std::uint8_t>(letter)][gy] & (0x80 >> gx);
}

TEST(GameScreen, GroundIsTheCrossHatchWithTheBackgroundInItsClearBits) {
  const picture::Frame frame = FullScreen();
  // Strips that no panel or frame reaches, including the last row and column
  // that the ground's fill reaches past.
  const Rect strips[] = {
      {0, 0, 639, 17}, {473, 0, 487, 479}, {625, 0, 639, 479}, {0, 479, 639, 479}, {0, 0, 10, 479}};
  for (const Rect& r : strips)
    EXPECT_EQ(NotPattern(frame, r, kCrossHatch, c14), 0) << r.x1 << "," << r.y1;
}

TEST(GameScreen, ReelFrameIsASolidBandAroundThreePatternedWindows) {
  const picture::Frame frame = FullScreen();
  // The 4-pixel band from (11, 156) to (439, 314) on the outside.
  const Rect band[] = {
      {11, 156, 439, 159}, {11, 311, 439, 314}, {11, 156, 14, 314}, {436, 156, 439, 314}};
  for (const Rect& r : band)
    EXPECT_EQ(picture::NotOfColour(frame, r, c4), 0) << r.x1 << "," << r.y1;
  // The c0 interior between the windows' frames.
  EXPECT_EQ(picture::NotOfColour(frame, {15, 160, 435, 167}, c0), 0);
  // The first window ends at x 145 and its frame at 147; the second starts at 165 and its frame at
  // 163. That leaves 148 to 162 between them.
  EXPECT_EQ(picture::NotOfColour(frame, {148, 168, 162, 302}, c0), 0);
  for (int reel = 1; reel <= 3; ++reel) {
    // The windows span x 25 to 145, 165 to 285 and 305 to 425.
    const Rect window{140 * reel - 115, 170, 140 * reel + 5, 300};
    EXPECT_EQ(NotPattern(frame, window, kReelPattern, c5), 0) << "reel " << reel;
    EXPECT_EQ(picture::NotOfColour(
                  frame, {window.x1 - 2, window.y1 - 2, window.x2 + 2, window.y1 - 1}, c4),
              0);
  }
}

TEST(GameScreen, TitleColumnHasItsLettersOverTheirShadowsOnPatternThree) {
  const picture::Frame frame = FullScreen();
  int wrong = 0;
  for (int y = 20; y <= 405; ++y)
    for (int x = 495; x <= 600; ++x) {
      // Starts from the ground; the letters and shadows then override it.
      int expected = PatternPixel(kTitlePattern, c2, x, y);
      // Letter i has its top at 40 * i + 3, so the first starts at y 43 and the ninth at 363. Each
      // is 32 pixels high, and its shadow lies 2 pixels left and 2 down.
      for (int i = 1; i <= 9; ++i) {
        const char letter = "PALOMINKA"[i - 1];
        if (GlyphPixel(letter, 540, 40 * i + 3, 4, x, y))
          expected = c1;
        else if (GlyphPixel(letter, 538, 40 * i + 5, 4, x, y) && expected != c1)
          expected = c14;
      }
      // Counting gives one failure in place of up to 40,916, one for each pixel of the column.
      wrong += At(frame, x, y) != expected;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(picture::NotOfColour(frame, {493, 18, 602, 19}, c4), 0) << "the column's frame";
}

TEST(GameScreen, BoxesAndCreditStrip) {
  const picture::Frame frame = FullScreen();
  EXPECT_TRUE(picture::BoxShows(frame, {20, 20, 260, 140}, c0)) << "score box";
  EXPECT_TRUE(picture::BoxShows(frame, {285, 20, 430, 140}, 8)) << "attempts box, c8";
  EXPECT_TRUE(picture::BoxShows(frame, {25, 335, 470, 435}, c15)) << "prize box";
  EXPECT_TRUE(picture::BoxShows(frame, {25, 450, 470, 476}, c0,
                                {{55, 456, 2, c1, palominka::kCreditText}}));
  // The strip was compared with this same constant and would match whatever it said, so the
  // wording gets a check of its own.
  EXPECT_NE(palominka::kCreditText.find("Palominka"), std::string_view::npos);
}

// The partial redraw at the end of the fanfare repaints the prize box, the
// title column and the logo panel and leaves everything else as it was.
TEST(GameScreen, PartialModeRepaintsOnlyTheRightColumnAndThePrizeBox) {
  const picture::Frame full = FullScreen();
  picture::Frame before, after;
  testing_support::RunOnMachine(
      [&] {
        PrepareMachine();
        // Set after PrepareMachine, which zeroes the globals.
        gameState.attemptsLeft = 8;
        palominka::DrawGameScreen(0);
        // Score, prize and reel faces are given values of their own, so that a redraw of a part
        // that should stay, or a prize left standing, shows up in the comparison.
        palominka::ShowScoreAndAttempts(1234);
        palominka::ShowPrize(3);
        for (int reel = 1; reel <= 3; ++reel)
          palominka::DrawReel(reel, static_cast<std::int16_t>(reel + 2), true);
        // Scribbles over the ground, the title column and the logo.
        pc::SetFillStyle(pc::kSolidFill, 9);
        pc::Bar(0, 0, 30, 10);
        // This bar crosses the title column and the logo panel, which must lose it, and the ground
        // between them at y 408 to 417, which must keep it.
        pc::Bar(500, 100, 560, 440);
        // Taken after the scribbles and before the partial redraw, so that whatever differs from
        // `after` is that redraw's work.
        before = picture::CurrentFrame();
        palominka::DrawGameScreen(1);
        after = picture::CurrentFrame();
      },
      testing_support::WithProgramFile());
  // The repainted panels with their frames.
  const Rect prize{23, 333, 472, 437}, title_column{493, 18, 602, 407},
      logo_panel{488, 418, 624, 477};
  int changed_elsewhere = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (!picture::Inside(prize, x, y) && !picture::Inside(title_column, x, y) &&
          !picture::Inside(logo_panel, x, y))
        changed_elsewhere += At(before, x, y) != At(after, x, y);
  EXPECT_EQ(changed_elsewhere, 0)
      << "ground (scribble included), score, attempts and reels keep what they showed";
  EXPECT_TRUE(picture::BoxShows(after, {25, 335, 470, 435}, c15))
      << "the prize box comes back empty";
  EXPECT_EQ(picture::Differences(after, full, title_column), 0) << "title column as drawn in full";
  EXPECT_EQ(picture::Differences(after, full, logo_panel), 0) << "logo panel as drawn in full";
  EXPECT_EQ(gameState.score, 6) << "the partial mode ends with InitScoreAndAttempts too";
}

}  // namespace
