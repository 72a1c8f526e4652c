// The face sequence and the drawing of one reel.

#include <gtest/gtest.h>

#include "game/game_state.hpp"
#include "game/reels.hpp"
#include "platform/machine.hpp"
#include "platform/pc.hpp"
#include "screen/picture.hpp"
#include "startup/colour_schemes.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::gameState;
using palominka::NextFace;

struct Draw {
  int reel;  // as the game loop chooses it, from the count before the draw
  int face;
  int count_after;
};

// Draws `n` faces after a reset, with `gap_ms` passing between draws.
std::vector<Draw> Draws(int n, host::TimeOfDay start, int gap_ms = 0) {
  std::vector<Draw> draws(1);  // draw k at index k
  sim::SimOptions options;
  options.start_time = start;
  testing_support::RunOnMachine(
      [&] {
        // gameState is a global that outlives a run, so it is cleared here; drawCount has to be 0
        // for draw 1 to go to reel 1.
        palominka::ZeroFillGlobals();
        for (int k = 1; k <= n; ++k) {
          // Read before NextFace, which moves drawCount on: a count of 0 gives reel 1, a count of
          // 2 gives reel 3.
          const int reel = gameState.drawCount % 3 + 1;
          const int face = NextFace();
          draws.push_back({reel, face, gameState.drawCount});
          pc::DelayMs(gap_ms);
        }
      },
      std::move(options));
  return draws;
}

TEST(FaceSequence, TwentyEightNewFacesThenReplays) {
  const std::vector<Draw> draws = Draws(200, {9, 30, 0, 0});
  // 200 draws cover the 56 that are counted straight through, five full rounds of 28 and the start
  // of a sixth, so draw 199, the last one looked up below, exists.
  for (int k = 1; k <= 200; ++k) {
    const Draw& d = draws[static_cast<std::size_t>(k)];
    ASSERT_GE(d.face, 1);
    ASSERT_LE(d.face, 6);
    // Draw 29 maps back to draw 1, and so does draw 57, since 56 % 28 + 1 is 1.
    EXPECT_EQ(d.face, draws[static_cast<std::size_t>((k - 1) % 28 + 1)].face) << "draw " << k;
    // 1..56, then 29..56 over and over.
    EXPECT_EQ(d.count_after, k <= 56 ? k : (k - 29) % 28 + 29) << "draw " << k;
  }
  // Draws 57 and 58, 85 and 86, ... both go to reel 3.
  for (int k : {57, 85, 113, 197}) {
    // Draw 57 sees a count of 56, and 56 % 3 + 1 is reel 3. It sets the count back to 29, and 29 %
    // 3 + 1 is reel 3 again; draw 59 then sees 30 and gets reel 1.
    EXPECT_EQ(draws[static_cast<std::size_t>(k)].reel, 3) << k;
    EXPECT_EQ(draws[static_cast<std::size_t>(k) + 1].reel, 3) << k + 1;
    EXPECT_EQ(draws[static_cast<std::size_t>(k) + 2].reel, 1) << k + 2;
  }
  EXPECT_EQ(draws[28].reel, 1);
  EXPECT_EQ(draws[29].reel, 2);
  EXPECT_EQ(draws[56].reel, 2);
}

TEST(FaceSequence, OnlyTheFirstDrawAfterAResetReseedsFromTheClock) {
  // Time passing between the draws changes nothing: the clock is read once.
  const host::TimeOfDay start{15, 4, 7, 0};
  const std::vector<Draw> fast = Draws(60, start);
  // Spreads the draws over 15 s of machine time, so a second look at the clock would meet another
  // time of day.
  const std::vector<Draw> slow = Draws(60, start, 250);
  for (int k = 1; k <= 60; ++k)
    EXPECT_EQ(fast[static_cast<std::size_t>(k)].face, slow[static_cast<std::size_t>(k)].face) << k;

  // The first face is the generator's first answer after a reseed, at every reset.
  testing_support::RunOnMachine([] {
    palominka::ZeroFillGlobals();
    for (int reset = 0; reset < 5; ++reset) {
      pc::DelayMs(1234);
      gameState.drawCount = 0;
      const int face = NextFace();
      for (int k = 2; k <= 40; ++k) NextFace();
      // No delay lies between the first draw and this call, so the generator gets the same seed
      // again and RandomBelow repeats its first answer.
      pc::ReseedFromClock();
      EXPECT_EQ(face, pc::RandomBelow(6) + 1) << "reset " << reset;
    }
  });
}

// Where the glyph cells of the pips of reel 1 start.
struct Cell {
  int x, y;
};
constexpr Cell TL{46, 191}, TR{106, 191}, ML{46, 221}, C{76, 221}, MR{106, 221}, BL{46, 251},
    BR{106, 251};

TEST(DrawReel, FacesOfHeartsInTheirWindow) {
  const std::vector<Cell> faces[7] = {{},
                                      {C},
                                      {TR, BL},
                                      {TR, C, BL},
                                      {TL, TR, BL, BR},
                                      {TL, TR, C, BL, BR},
                                      {TL, TR, ML, MR, BL, BR}};
  for (int face = 1; face <= 6; ++face)
    for (int reel = 1; reel <= 3; ++reel) {
      picture::Frame frame;
      testing_support::RunOnMachine([&] {
        palominka::ZeroFillGlobals();
        palominka::SelectColourScheme(pc::kVgaDriver);
        palominka::DrawReel(reel, static_cast<std::int16_t>(face), true);
        frame = picture::CurrentFrame();
        EXPECT_EQ(palominka::ReelFaces[static_cast<std::size_t>(reel)], face);
        EXPECT_EQ(pc::CurrentMachine().graphics.colour(), 5) << "c5 stays the drawing colour";
        EXPECT_EQ(pc::CurrentMachine().graphics.text_size(), 3);
      });
      // The windows are 140 pixels apart: x runs from 25 to 145 for reel 1, from 165 to 285 for
      // reel 2 and from 305 to 425 for reel 3. The cells below move by the same step.
      const picture::Rect window{140 * reel - 115, 170, 140 * reel + 5, 300};
      // A second adapter, apart from the machine's, draws the expected picture from plain calls;
      // only the window is compared, so the rest of the two screens may differ.
      pc::GraphicsAdapter expected;
      expected.SetFillStyle(pc::kSolidFill, 15);
      expected.Bar(window.x1, window.y1, window.x2, window.y2);
      expected.SetTextStyle(0, 0, 3);
      expected.SetColor(5);
      for (const Cell& cell : faces[face])
        expected.OutTextXY(cell.x + 140 * (reel - 1), cell.y, "\x03");
      EXPECT_EQ(picture::Differences(frame, picture::FrameOf(expected), window), 0)
          << "face " << face << " reel " << reel;
      EXPECT_EQ(picture::NotOfColour(frame, {window.x1 - 2, 168, window.x2 + 2, 169}, 4), 0);
    }
}

TEST(DrawReel, SpinPauseThenTick) {
  struct {
    bool quick;
    std::int16_t spin_delay_ms;
    // The offset from the call to the tick's first tone. A quick draw skips the pause, and a delay
    // of 0 or less gives none, so -40 behaves like 0.
    std::int64_t tick_at;
  } const cases[] = {
      {true, 300, 0}, {false, 300, 300}, {false, 20, 20}, {false, 0, 0}, {false, -40, 0}};
  for (const auto& c : cases) {
    std::int64_t start = 0, end = 0;
    const sim::SimResult result = testing_support::RunOnMachine([&] {
      palominka::ZeroFillGlobals();
      palominka::SelectColourScheme(pc::kVgaDriver);
      gameState.soundOn = true;
      gameState.spinDelayMs = c.spin_delay_ms;
      pc::DelayMs(100);
      start = pc::CurrentMachine().ProgramTimeMs();
      palominka::DrawReel(2, 4, c.quick);
      end = pc::CurrentMachine().ProgramTimeMs();
    });
    // The tick is 600 Hz for 30 ms, 200 Hz for 40 ms, then silence. After a pause of 300 ms its
    // edges lie 300, 330 and 370 ms after the start.
    const std::vector<sim::ToneEdge> expected = {
        {start + c.tick_at, 600}, {start + c.tick_at + 30, 200}, {start + c.tick_at + 70, 0}};
    EXPECT_EQ(result.tones, expected) << "quick " << c.quick << " delay " << c.spin_delay_ms;
    EXPECT_EQ(end - start, c.tick_at + 70);
  }
}

}  // namespace
