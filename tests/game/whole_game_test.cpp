// A whole game on the simulated host, from the first wait through a triple and
// the stops that follow to the play-again prompt.

#include <gtest/gtest.h>

#include <map>

#include "fonts/pc_fonts.hpp"
#include "game/game_state.hpp"
#include "game/reels.hpp"
#include "game/scoring.hpp"
#include "game/whole_game.hpp"
#include "screen/picture.hpp"

namespace {

using palominka::gameState;
using palominka::StopOutcome;
using picture::Rect;

constexpr Rect kScoreBox{20, 20, 260, 140}, kAttemptsBox{285, 20, 430, 140},
    kPrizeBox{25, 335, 470, 435}, kTitleColumn{495, 20, 600, 405};

struct Stop {
  std::int64_t at_ms;  // when the tick of the last redraw ended
  StopOutcome outcome;
};

// The stops of a run, told by their sounds: an effect or the fanfare starts
// right after a tick (200 Hz, then silence) with 100 Hz; the pair cuts its
// first note after 100 ms, three different faces change it after 150 ms, and
// the fanfare's first note lasts 200 ms.
std::vector<Stop> StopsOf(const std::vector<sim::ToneEdge>& tones) {
  std::vector<Stop> stops;
  for (std::size_t i = 2; i + 1 < tones.size(); ++i) {
    const sim::ToneEdge& e = tones[i];
    if (e.frequency_hz != 100 || tones[i - 1].frequency_hz != 0 || tones[i - 2].frequency_hz != 200)
      continue;
    const sim::ToneEdge& next = tones[i + 1];
    const std::int64_t first_note_ms = next.at_ms - e.at_ms;
    const std::int64_t stop_ms = tones[i - 1].at_ms;
    if (next.frequency_hz == 0 && first_note_ms == 100)
      stops.push_back({stop_ms, StopOutcome::kPair});
    else if (next.frequency_hz == 200 && first_note_ms == 150)
      stops.push_back({stop_ms, StopOutcome::kAllDifferent});
    else if (next.frequency_hz == 200 && first_note_ms == 200 && e.at_ms - stop_ms == 200)
      stops.push_back({stop_ms, StopOutcome::kTriple});
    else
      ADD_FAILURE() << "an unknown sound after the tick at " << stop_ms;
  }
  return stops;
}

std::int64_t FirstTickAfter(const std::vector<sim::ToneEdge>& tones, std::int64_t at_ms) {
  for (const sim::ToneEdge& e : tones)
    if (e.frequency_hz == 600 && e.at_ms > at_ms) return e.at_ms;
  return -1;
}

// The prize whose band holds `score`, with the built-in ladder; "" for none.
std::string PrizeOf(int score) {
  const int thresholds[] = {0, 50, 100, 500, 1000, 1500, 2000, 32000};
  const char* names[] = {"Fen", "Zehlicka", "Radio", "Friteza", "Vysavac", "Hi-Fi veza", "Satelit"};
  for (int i = 0; i < 7; ++i)
    if (thresholds[i] < score && score < thresholds[i + 1]) return names[i];
  return "";
}

// The prize box with `prize` ("" for none) and the texts drawn after it.
picture::Frame PrizeBox(const std::string& prize, std::vector<picture::Text> more = {}) {
  if (!prize.empty()) more.insert(more.begin(), {50, 365, 5, 8, prize});
  return picture::SolidBox(kPrizeBox, 15, more);
}

// Score and attempts boxes showing these values.
void ExpectBoxes(const picture::Frame& frame, int score, int attempts, const std::string& when) {
  EXPECT_TRUE(
      picture::BoxShows(frame, kScoreBox, 0,
                        {{35, 57, 7, 8, palominka::ScoreText(static_cast<std::int16_t>(score))}}))
      << when << ": score " << score;
  EXPECT_TRUE(picture::BoxShows(
      frame, kAttemptsBox, 15,
      {{310, 57, 7, 8, palominka::AttemptsText(static_cast<std::int16_t>(attempts))}}))
      << when << ": attempts " << attempts;
}

struct AfterStop {
  picture::Frame frame;
  int draw_count = 0;
  bool reel_1_shows_the_first_face = false;
};

TEST(WholeGame, FromTheFirstWaitThroughATripleToThePrompt) {
  const host::TimeOfDay start = whole_game::StartWithTripleAtFirstStop();
  ASSERT_GE(start.hour, 0) << "no start time gives a triple at the first stop";

  // The same game twice: the first run tells when things happen, the second
  // looks at the screen at those moments.
  const sim::SimResult first = testing_support::RunGame(whole_game::Script(start));
  const std::vector<Stop> stops = StopsOf(first.tones);
  ASSERT_GE(stops.size(), 2u);
  ASSERT_EQ(stops[0].outcome, StopOutcome::kTriple);
  EXPECT_GT(stops[0].at_ms, 2000);
  EXPECT_LT(stops[0].at_ms, 2000 + 300 + 70);

  sim::SimOptions options = whole_game::Script(start);
  picture::Frame opening, fanfare;
  int start_score = 0, start_attempts = 0;
  options.script.At(900, [&] {
    opening = picture::CurrentFrame();
    start_score = gameState.score;
    start_attempts = gameState.attemptsLeft;
  });
  options.script.At(stops[0].at_ms + 50, [&] { fanfare = picture::CurrentFrame(); });
  std::vector<AfterStop> after(stops.size());
  for (std::size_t k = 0; k + 1 < stops.size(); ++k)
    options.script.At(FirstTickAfter(first.tones, stops[k].at_ms) + 1, [&after, k] {
      after[k].frame = picture::CurrentFrame();
      after[k].draw_count = gameState.drawCount;
      after[k].reel_1_shows_the_first_face = palominka::ReelFaces[1] == palominka::FaceSequence[1];
    });
  const sim::SimResult game = testing_support::RunGame(std::move(options));
  EXPECT_EQ(game.tones, first.tones) << "the game is the same in every run";
  EXPECT_EQ(game.exit_code, 0);
  EXPECT_EQ(game.TextRow(2).substr(0, 15), "Palominka v.3.1");

  // The opening: a random score of 9..13 from the generator's fixed state, as
  // many attempts, and the first prize.
  ASSERT_GE(start_score, 9);
  ASSERT_LE(start_score, 13);
  EXPECT_EQ(start_attempts, start_score);
  ExpectBoxes(opening, start_score, start_score, "opening");
  EXPECT_EQ(picture::Differences(opening, PrizeBox("Fen"), kPrizeBox), 0);

  // During the fanfare the score box still shows the old score and the title
  // column the word.
  ExpectBoxes(fanfare, start_score, start_score, "fanfare");
  const auto& glyph_p = fonts::kFont8x8[static_cast<std::uint8_t>('P')];
  int p_pixels_not_white = 0;
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx)
      if (glyph_p[gy] & (0x80 >> gx))
        p_pixels_not_white += picture::At(fanfare, 535 + 4 * gx, 50 + 4 * gy) != 15;
  EXPECT_EQ(p_pixels_not_white, 0);

  // Every stop scores, takes an attempt and redraws the boxes; spinning goes
  // on with reel 1 and a fresh sequence until score or attempts run out.
  int score = start_score, attempts = start_attempts;
  std::string prize = "Fen";
  bool prize_redrawn = false;
  for (std::size_t k = 0; k < stops.size(); ++k) {
    const std::string when = "stop " + std::to_string(k + 1);
    score = palominka::ScoreAfterStop(static_cast<std::int16_t>(score), stops[k].outcome);
    --attempts;
    if (stops[k].outcome == StopOutcome::kTriple) prize = "";
    prize_redrawn = !PrizeOf(score).empty();
    if (prize_redrawn) prize = PrizeOf(score);
    const bool last = k + 1 == stops.size();
    EXPECT_EQ(last, score < 1 || attempts < 1) << when;
    if (last) break;
    EXPECT_EQ(after[k].draw_count, 1) << when;
    EXPECT_TRUE(after[k].reel_1_shows_the_first_face) << when;
    ExpectBoxes(after[k].frame, score, attempts, when);
    EXPECT_EQ(picture::Differences(after[k].frame, PrizeBox(prize), kPrizeBox), 0) << when;
  }

  // The prompt is drawn on the prize box as the last stop left it, in c4 when
  // that stop redrew the box and c8 when it did not.
  ExpectBoxes(game.frame, score, attempts, "prompt");
  EXPECT_EQ(picture::Differences(
                game.frame,
                PrizeBox(prize, {{50, 413, 2, prize_redrawn ? 4 : 8, "Chces este raz [../N]"}}),
                kPrizeBox),
            0);
  EXPECT_EQ(picture::Differences(game.frame, opening, kTitleColumn), 0)
      << "the title column is back after the fanfare";
}

}  // namespace
