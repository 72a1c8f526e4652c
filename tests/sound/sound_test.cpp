// Speaker effects and the prize fanfare, timed by the tone edges that the
// simulated speaker records.

#include <gtest/gtest.h>

#include "fonts/pc_fonts.hpp"
#include "game/game_state.hpp"
#include "input/input.hpp"
#include "platform/machine.hpp"
#include "platform/pc.hpp"
#include "screen/game_screen.hpp"
#include "screen/picture.hpp"
#include "sound/sound.hpp"
#include "startup/colour_schemes.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::gameState;
using sim::ToneEdge;
using Edges = std::vector<ToneEdge>;

// What a call did to the speaker, with times counted from its start.
struct Played {
  Edges edges;
  std::int64_t duration_ms = 0;
};

Played Play(const std::function<void()>& call, bool sound_on, sim::SimOptions options = {}) {
  std::int64_t start = 0, end = 0;
  const sim::SimResult result = testing_support::RunOnMachine(
      [&] {
        palominka::ZeroFillGlobals();
        palominka::SelectColourScheme(pc::kVgaDriver);
        gameState.mousePresent = palominka::DetectMouse();
        gameState.attemptsLeft = 5;
        gameState.soundOn = sound_on;
        pc::DelayMs(1000);
        start = pc::CurrentMachine().ProgramTimeMs();
        call();
        end = pc::CurrentMachine().ProgramTimeMs();
      },
      testing_support::WithProgramFile(std::move(options)));
  Played played;
  for (const ToneEdge& e : result.tones) played.edges.push_back({e.at_ms - start, e.frequency_hz});
  played.duration_ms = end - start;
  return played;
}

TEST(PlayEffect, NotesLegatoAndSilence) {
  struct {
    int effect;
    bool legato, sound_on;
    Edges edges;
    std::int64_t duration_ms;
  } const cases[] = {
      // The tick: 600 Hz changing at once to 200 Hz; the skipped third note adds nothing.
      {1, true, true, {{0, 600}, {30, 200}, {70, 0}}, 70},
      {1, true, false, {}, 70},
      // The pair: every note cut before the next one starts.
      {2, false, true, {{0, 100}, {100, 0}, {100, 200}, {200, 0}, {200, 300}, {300, 0}}, 300},
      {2, false, false, {}, 300},
      // Three different faces, legato.
      {3, true, true, {{0, 100}, {150, 200}, {300, 300}, {450, 0}}, 450},
      {3, true, false, {}, 450},
  };
  for (const auto& c : cases) {
    const Played played = Play([&] { palominka::PlayEffect(c.effect, c.legato); }, c.sound_on);
    EXPECT_EQ(played.edges, c.edges) << "effect " << c.effect << " sound " << c.sound_on;
    EXPECT_EQ(played.duration_ms, c.duration_ms) << "effect " << c.effect;
  }
}

TEST(PrizeFanfare, TuneThreeTimesAfterTheFlashingWord) {
  Edges expected;
  // Each pass: 200 ms of flashing, the tune (the tone runs on from note to
  // note, so two notes of 100 Hz in a row make one edge), then 100 ms of silence.
  for (std::int64_t pass = 0; pass < 3; ++pass) {
    const std::int64_t p = 1500 * pass;
    for (const ToneEdge& e : Edges{{200, 100},
                                   {400, 200},
                                   {500, 250},
                                   {600, 100},
                                   {1000, 200},
                                   {1100, 250},
                                   {1200, 100},
                                   {1400, 0}})
      expected.push_back({p + e.at_ms, e.frequency_hz});
  }
  const Played on = Play([] { palominka::PlayPrizeFanfare(); }, true);
  EXPECT_EQ(on.edges, expected);
  EXPECT_EQ(on.duration_ms, 3 * 1500 + 500);

  const Played off = Play([] { palominka::PlayPrizeFanfare(); }, false);
  EXPECT_TRUE(off.edges.empty());
  EXPECT_EQ(off.duration_ms, 3 * 1500 + 500) << "the full time with sound off";
}

// The title column while the word shows: pattern 3 in c4, letters of
// "PREMIA" at (535, 60 j - 10), 32 x 32 each, in `colour`.
picture::Frame FanfareColumn(int letter_colour) {
  pc::GraphicsAdapter adapter;
  adapter.SetFillPattern({0x66, 0x99, 0x66, 0x99, 0x66, 0x99, 0x66, 0x99}, 4);
  adapter.Bar(495, 20, 600, 405);
  adapter.SetTextStyle(0, 0, 4);
  adapter.SetColor(letter_colour);
  for (int j = 1; j <= 6; ++j) adapter.OutTextXY(535, 60 * j - 10, std::string(1, "PREMIA"[j - 1]));
  return picture::FrameOf(adapter);
}

TEST(PrizeFanfare, WordFlashesWithSoundOffAndTheColumnComesBack) {
  const picture::Rect column{495, 20, 600, 405};
  picture::Frame before, white, green, last_pass, after;
  sim::SimOptions options;
  // The fanfare starts at 1000 ms; passes start every 1500 ms.
  options.script.At(1050, [&] { white = picture::CurrentFrame(); })
      .At(1150, [&] { green = picture::CurrentFrame(); })
      .At(1000 + 3000 + 1400, [&] { last_pass = picture::CurrentFrame(); });
  Play(
      [&] {
        palominka::DrawGameScreen(0);
        before = picture::CurrentFrame();
        palominka::PlayPrizeFanfare();
        after = picture::CurrentFrame();
      },
      false, std::move(options));
  EXPECT_EQ(picture::Differences(white, FanfareColumn(15), column), 0) << "c15 for 100 ms";
  EXPECT_EQ(picture::Differences(green, FanfareColumn(2), column), 0) << "then c2 over it";
  EXPECT_EQ(picture::Differences(last_pass, FanfareColumn(2), column), 0)
      << "c2 while the tune plays";
  EXPECT_EQ(picture::Differences(after, before, column), 0) << "the title letters are back";
}

TEST(PrizeFanfare, ClickDuringItIsLatched) {
  // While the word flashes, while the tune plays, in the last pause; a short press.
  for (std::int64_t at : {50, 2345, 4700})
    for (bool sound_on : {true, false}) {
      sim::SimOptions options;
      options.script.Click(1000 + at, host::kLeftButton, 5);
      Play([] { palominka::PlayPrizeFanfare(); }, sound_on, std::move(options));
      EXPECT_TRUE(gameState.clickPending) << "at " << at << " sound " << sound_on;
    }
}

}  // namespace
