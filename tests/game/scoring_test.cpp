// Scoring of a stop and the score, attempts and prize boxes.

#include <gtest/gtest.h>

#include "game/game_state.hpp"
#include "game/reels.hpp"
#include "game/scoring.hpp"
#include "platform/machine.hpp"
#include "platform/pc.hpp"
#include "screen/game_screen.hpp"
#include "screen/picture.hpp"
#include "startup/colour_schemes.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::gameState;
using palominka::ScoreAfterStop;
using palominka::StopOutcome;

TEST(Scoring, FacesDecideTheOutcome) {
  // A pair counts wherever it stands: on reels 1 and 2, 2 and 3, or 1 and 3, the two that are not
  // neighbours.
  struct {
    std::int16_t f1, f2, f3;
    StopOutcome outcome;
  } const cases[] = {
      {1, 1, 1, StopOutcome::kTriple},       {6, 6, 6, StopOutcome::kTriple},
      {2, 2, 5, StopOutcome::kPair},         {5, 2, 2, StopOutcome::kPair},
      {3, 4, 3, StopOutcome::kPair},  // reels 1 and 3
      {1, 2, 3, StopOutcome::kAllDifferent}, {6, 4, 5, StopOutcome::kAllDifferent},
  };
  for (const auto& c : cases)
    EXPECT_EQ(palominka::ClassifyFaces(c.f1, c.f2, c.f3), c.outcome) << c.f1 << c.f2 << c.f3;
}

TEST(Scoring, AllDifferentRoundsHalfAHalfToEven) {
  // Each result is (score - 1) / 2 with a tie going to the even neighbour: 4 gives 1.5 and so 2, 6
  // gives 2.5 and so 2, 50 gives 24.5 and so 24. An odd score has no tie, as 7 gives 3, and 0
  // stays 0.
  const std::pair<std::int16_t, std::int16_t> cases[] = {
      {0, 0},    {1, 0},    {2, 0},    {3, 1},      {4, 2},       {5, 2},         {6, 2},
      {7, 3},    {8, 4},    {10, 4},   {12, 6},     {14, 6},      {28, 14},       {50, 24},
      {100, 50}, {101, 50}, {102, 50}, {1002, 500}, {9999, 4999}, {32766, 16382}, {32767, 16383}};
  for (const auto& [score, result] : cases)
    EXPECT_EQ(ScoreAfterStop(score, StopOutcome::kAllDifferent), result) << score;
}

TEST(Scoring, PairsAndTriplesAreHeldAt32767) {
  // The cases sit on both sides of the limit: 2 * 16383 is 32766 and fits, 2 * 16384 is 32768 and
  // is held; 3 * 10922 is 32766 and fits, 3 * 10923 is 32769 and is held. The product must not
  // wrap round in 16 bits before it is compared.
  struct {
    std::int16_t score;
    StopOutcome outcome;
    std::int16_t result;
  } const cases[] = {
      {0, StopOutcome::kPair, 0},           {0, StopOutcome::kTriple, 0},
      {9, StopOutcome::kPair, 18},          {13, StopOutcome::kTriple, 39},
      {16383, StopOutcome::kPair, 32766},   {16384, StopOutcome::kPair, 32767},
      {10922, StopOutcome::kTriple, 32766}, {10923, StopOutcome::kTriple, 32767},
      {32767, StopOutcome::kPair, 32767},   {32767, StopOutcome::kTriple, 32767},
  };
  for (const auto& c : cases) EXPECT_EQ(ScoreAfterStop(c.score, c.outcome), c.result) << c.score;
}

TEST(Scoring, BoxTexts) {
  const std::pair<std::int16_t, const char*> scores[] = {
      {0, "0000"},     {9, "0009"},     {50, "0050"},   {9999, "9999"},
      {10000, "0000"}, {12345, "2345"}, {32767, "2767"}};
  for (const auto& [score, text] : scores) EXPECT_EQ(palominka::ScoreText(score), text) << score;
  // Counts below 0 show as 00. That case comes up in the game's boxes, which show one less than
  // attemptsLeft, when attemptsLeft is 0.
  const std::pair<std::int16_t, const char*> attempts[] = {
      {0, "00"}, {7, "07"}, {28, "28"}, {99, "99"}, {-1, "00"}};
  for (const auto& [count, text] : attempts)
    EXPECT_EQ(palominka::AttemptsText(count), text) << count;
}

TEST(EvaluateStop, ResultAndSoundOfEachOutcome) {
  struct {
    // Index 0 is a filler: reels count from 1, so the faces lie at 1 to 3, as in ReelFaces.
    std::array<std::int16_t, 4> faces;
    std::int16_t score, result;
    int first_notes[2];  // the frequencies of the first two tone edges
    std::int64_t first_note_at, duration_ms;
  } const cases[] = {
      // The fanfare's tune starts after its word has flashed.
      {{0, 4, 4, 4}, 20, 60, {100, 200}, 200, 5000},
      {{0, 2, 5, 2}, 20, 40, {100, 0}, 0, 300},  // the pair effect cuts its notes
      {{0, 1, 5, 6}, 20, 10, {100, 200}, 0, 450},
      {{0, 6, 1, 3}, 14, 6, {100, 200}, 0, 450},
  };
  for (const auto& c : cases) {
    std::int16_t result = 0;
    std::int64_t start = 0;
    const sim::SimResult run = testing_support::RunOnMachine(
        [&] {
          palominka::ZeroFillGlobals();
          palominka::SelectColourScheme(pc::kVgaDriver);
          gameState.soundOn = true;
          gameState.score = c.score;
          // With 5 the redrawn score of 4 differs from every starting score in the table, so the
          // last check can tell whether the redraw took place.
          gameState.attemptsLeft = 5;  // the fanfare's redraw sets the score to 4
          palominka::ReelFaces = c.faces;
          start = pc::CurrentMachine().ProgramTimeMs();
          result = palominka::EvaluateStop();
        },
        testing_support::WithProgramFile());
    // For the triple, 60 is 3 * 20 and not 3 * 4: the score has to be read before the fanfare's
    // redraw replaces it.
    EXPECT_EQ(result, c.result) << "the result comes from the score before the stop";
    ASSERT_GE(run.tones.size(), 2u);
    EXPECT_EQ(run.tones[0].frequency_hz, c.first_notes[0]);
    EXPECT_EQ(run.tones[1].frequency_hz, c.first_notes[1]);
    EXPECT_EQ(run.tones[0].at_ms - start, c.first_note_at);
    EXPECT_EQ(run.end_ms - start, c.duration_ms);
    const bool triple = c.duration_ms == 5000;
    EXPECT_EQ(gameState.score, triple ? 4 : c.score) << "EvaluateStop does not store its result";
  }
}

// The three boxes after ShowScoreAndAttempts, on a screen whose prize box
// showed `shown_prize` before.
struct Boxes {
  picture::Frame frame;
  int colour_after;
};

Boxes AfterShowScore(std::int16_t score, std::int16_t attempts, int shown_prize) {
  Boxes boxes;
  testing_support::RunOnMachine(
      [&] {
        palominka::ZeroFillGlobals();
        palominka::SelectColourScheme(pc::kVgaDriver);
        palominka::DrawGameScreen(0);
        // With 0 the box stays as DrawGameScreen left it, without a prize, which is what the case
        // of 32767 expects to find afterwards.
        if (shown_prize > 0) palominka::ShowPrize(shown_prize);
        gameState.attemptsLeft = attempts;
        palominka::ShowScoreAndAttempts(score);
        boxes.frame = picture::CurrentFrame();
        // The colour left behind is part of the result: the play-again prompt is later drawn in
        // it, so it tells whether the prize box was redrawn.
        boxes.colour_after = pc::CurrentMachine().graphics.colour();
      },
      testing_support::WithProgramFile());
  return boxes;
}

constexpr picture::Rect kScoreBox{20, 20, 260, 140}, kAttemptsBox{285, 20, 430, 140},
    kPrizeBox{25, 335, 470, 435};

bool PrizeBoxShows(const picture::Frame& frame, std::string_view name) {
  // Without a name the whole box has to be plain colour 15, so a leftover of an earlier prize
  // fails the check.
  if (name.empty()) return picture::BoxShows(frame, kPrizeBox, 15);
  return picture::BoxShows(frame, kPrizeBox, 15, {{50, 365, 5, 8, name}});
}

TEST(ShowScoreAndAttempts, BoxesAndStrictPrizeBands) {
  // A band excludes both of its thresholds. 49 lies between 0 and 50 and redraws Fen; 50 lies in
  // no band, so the box keeps what it showed; 51 gets Zehlicka. 0 and 32000 are the outer ends of
  // the ladder.
  struct {
    std::int16_t score, attempts;
    int shown_before;  // 0: none since the screen was drawn
    const char *score_text, *attempts_text, *prize;
    int prompt_colour;  // c4 when the prize box was redrawn, else c8
  } const cases[] = {
      {9, 10, 1, "0009", "09", "Fen", 4},
      {49, 5, 1, "0049", "04", "Fen", 4},
      {50, 5, 1, "0050", "04", "Fen", 8},  // on a threshold: unchanged
      {51, 5, 1, "0051", "04", "Zehlicka", 4},
      {100, 5, 2, "0100", "04", "Zehlicka", 8},
      {101, 5, 2, "0101", "04", "Radio", 4},
      {1500, 3, 5, "1500", "02", "Vysavac", 8},
      {2001, 1, 6, "2001", "00", "Satelit", 4},
      {12345, 1, 7, "2345", "00", "Satelit", 4},  // five digits show their last four
      {0, 1, 1, "0000", "00", "Fen", 8},          // 0 lies in no band
      {32000, 2, 7, "2000", "01", "Satelit", 8},  // nor does 32000
      {32767, 2, 0, "2767", "01", "", 8},
      {0, 0, 1, "0000", "00", "Fen", 8},  // attempts -1
  };
  for (const auto& c : cases) {
    const Boxes boxes = AfterShowScore(c.score, c.attempts, c.shown_before);
    EXPECT_TRUE(picture::BoxShows(boxes.frame, kScoreBox, 0, {{35, 57, 7, 8, c.score_text}}))
        << c.score;
    EXPECT_TRUE(
        picture::BoxShows(boxes.frame, kAttemptsBox, 15, {{310, 57, 7, 8, c.attempts_text}}))
        << c.score << " attempts box, c12";
    EXPECT_TRUE(PrizeBoxShows(boxes.frame, c.prize)) << c.score;
    EXPECT_EQ(boxes.colour_after, c.prompt_colour) << c.score;
  }
}

// The fanfare's redraw empties the prize box; only a score inside a band
// fills it again.
TEST(ShowScoreAndAttempts, TripleOutsideEveryBandLeavesThePrizeBoxEmpty) {
  // These are the scores before the triple: 0 stays 0 and 500 becomes 1500, a threshold, so
  // neither lands in a band; 10 becomes 30 and 40 becomes 120, inside the bands of Fen and Radio.
  const std::pair<std::int16_t, const char*> cases[] = {
      {0, ""}, {500, ""}, {10, "Fen"}, {40, "Radio"}};
  for (const auto& [score, prize] : cases) {
    picture::Frame frame;
    testing_support::RunOnMachine(
        [&, score = score] {
          palominka::ZeroFillGlobals();
          palominka::SelectColourScheme(pc::kVgaDriver);
          gameState.attemptsLeft = 6;
          palominka::DrawGameScreen(0);
          // Puts a prize into the box first, so that an empty box at the end shows that the
          // fanfare cleared it.
          palominka::ShowPrize(1);
          gameState.score = score;
          palominka::ReelFaces = {0, 3, 3, 3};
          // By the time the result is stored, the fanfare's redraw has changed gameState.score;
          // the assignment puts the tripled score in its place, and ShowScoreAndAttempts picks the
          // prize from that.
          gameState.score = palominka::EvaluateStop();
          palominka::ShowScoreAndAttempts(gameState.score);
          frame = picture::CurrentFrame();
        },
        testing_support::WithProgramFile());
    EXPECT_TRUE(PrizeBoxShows(frame, prize)) << score;
  }
}

}  // namespace
