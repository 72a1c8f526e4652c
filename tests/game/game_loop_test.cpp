// The game's control flow, run from the program's entry on the simulated host.

#include <gtest/gtest.h>

#include "game/game_loop.hpp"
#include "game/game_state.hpp"
#include "game/reels.hpp"
#include "host/host.hpp"
#include "platform/pc.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::gameState;
using testing_support::RunGame;
using testing_support::RunOnMachine;
using testing_support::ToneStarts;

constexpr int kTick = 600;         // first note of every reel redraw
constexpr int kEffectStart = 100;  // first note of the pair and no-match effects and the fanfare

// A game that starts at once (no title screen) and waits at 500 ms, after the
// toolkit's start-up pause.
sim::SimOptions QuickStart() {
  sim::SimOptions options;
  options.arguments = {"/u"};
  return options;
}

std::string BannerRow(const sim::SimResult& result) {
  return result.TextRow(2).substr(0, 15);
}

int CountBetween(const std::vector<std::int64_t>& times, std::int64_t after, std::int64_t before) {
  int n = 0;
  for (std::int64_t t : times) n += t > after && t < before;
  return n;
}

TEST(GameLoop, EscOrRightButtonAtTheFirstWaitEndsAtOnce) {
  for (bool by_mouse : {false, true}) {
    sim::SimOptions options = QuickStart();
    if (by_mouse)
      options.script.Click(1000, host::kRightButton);
    else
      options.script.Key(1000, 27);
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.end_ms, 1000);
    EXPECT_TRUE(ToneStarts(result.tones, kTick).empty()) << "no reel may be drawn";
    EXPECT_EQ(BannerRow(result), "Palominka v.3.1");
    EXPECT_EQ(palominka::ReelFaces[1], 0);
  }
}

TEST(GameLoop, EscWhileSpinningEndsWithoutScoringOrPrompt) {
  sim::SimOptions options = QuickStart();
  options.script.Key(1000, ' ').Key(3000, 27);
  const sim::SimResult result = RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_LT(result.end_ms, 3000 + 400);
  EXPECT_TRUE(ToneStarts(result.tones, kEffectStart).empty()) << "the stop was scored";
  EXPECT_FALSE(ToneStarts(result.tones, kTick).empty());
  EXPECT_EQ(BannerRow(result), "Palominka v.3.1");
}

TEST(GameLoop, FirstWaitKeysOnlyStartTheReels) {
  for (host::Key key : {host::Key::kF4, host::Key::kUp, host::Key::kDown}) {
    sim::SimOptions options = QuickStart();
    options.script.Press(1000, key).Key(5000, 27);
    const sim::SimResult result = RunGame(std::move(options));
    const auto ticks = ToneStarts(result.tones, kTick);
    ASSERT_GE(ticks.size(), 8u) << "the reels must spin, and be heard";
    // Three quick draws, then passes of 300 ms + 70 ms: neither the sound nor the
    // speed changed.
    EXPECT_EQ(ticks[1] - ticks[0], 70);
    EXPECT_EQ(ticks[3] - ticks[2], 70 + 300);
    EXPECT_EQ(ticks[6] - ticks[5], 70 + 300);
    EXPECT_TRUE(gameState.soundOn);
    EXPECT_EQ(gameState.spinDelayMs, 300);
  }
}

// One game that ends at its first stop: the score is made 0 at the first wait.
sim::SimOptions OneStopGame() {
  sim::SimOptions options = QuickStart();
  options.script.At(600, [] { gameState.score = 0; }).Key(1000, ' ').Key(2000, ' ');
  return options;
}

TEST(GameLoop, PlayAgainAnswers) {
  struct Answer {
    const char* name;
    void (*type)(sim::Script&, std::int64_t at);
    bool declines;
  };
  const Answer answers[] = {
      {"N", [](sim::Script& s, std::int64_t t) { s.Key(t, 'N'); }, true},
      {"n", [](sim::Script& s, std::int64_t t) { s.Key(t, 'n'); }, true},
      {"ESC", [](sim::Script& s, std::int64_t t) { s.Key(t, 27); }, true},
      {"right button", [](sim::Script& s, std::int64_t t) { s.Click(t, host::kRightButton); },
       true},
      {"A", [](sim::Script& s, std::int64_t t) { s.Key(t, 'A'); }, false},
      {"Enter", [](sim::Script& s, std::int64_t t) { s.Key(t, 13); }, false},
      {"space", [](sim::Script& s, std::int64_t t) { s.Key(t, ' '); }, false},
      {"F4", [](sim::Script& s, std::int64_t t) { s.Press(t, host::Key::kF4); }, false},
      {"F1", [](sim::Script& s, std::int64_t t) { s.Press(t, host::Key::kF1); }, false},
      {"left button", [](sim::Script& s, std::int64_t t) { s.Click(t); }, false},
  };
  for (const Answer& answer : answers) {
    sim::SimOptions options = OneStopGame();
    answer.type(options.script, 9000);
    options.script.Key(20000, 27);  // ends the next game at its first wait
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(result.exit_code, 0) << answer.name;
    EXPECT_EQ(result.end_ms, answer.declines ? 9000 : 20000) << answer.name;
    EXPECT_EQ(BannerRow(result), "Palominka v.3.1") << answer.name;
  }
}

TEST(GameLoop, KeyTypedWhileTheLastStopIsScoredAnswersThePrompt) {
  sim::SimOptions options = OneStopGame();
  options.script.Key(2100, 'n');
  const sim::SimResult result = RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_LT(result.end_ms, 8000);
}

TEST(GameLoop, ClickLatchedDuringAStopsEffectStopsAfterOneRedraw) {
  sim::SimOptions options = QuickStart();
  options.script.At(600, [] {
    gameState.attemptsLeft = 5;
    gameState.score = 20;
  });
  options.script.Key(1000, ' ').Key(2000, ' ');
  // The stop is taken at the end of the pass after 2000; its effect runs then.
  options.script.Click(2500).Key(15000, 27);
  const sim::SimResult result = RunGame(std::move(options));
  const auto effects = ToneStarts(result.tones, kEffectStart);
  const auto ticks = ToneStarts(result.tones, kTick);
  ASSERT_FALSE(effects.empty());
  const std::int64_t first_effect = effects.front();
  ASSERT_LT(first_effect, 2500);
  // The next effect after the spinning resumed is the second stop.
  std::int64_t resumed = 0;
  for (std::int64_t t : ticks)
    if (t > first_effect) {
      resumed = t;
      break;
    }
  std::int64_t second_effect = 0;
  for (std::int64_t t : effects)
    if (t > resumed) {
      second_effect = t;
      break;
    }
  ASSERT_GT(second_effect, 0);
  EXPECT_EQ(CountBetween(ticks, first_effect, second_effect), 1);
}

TEST(GameLoop, ClickLatchedInTheLastStopIsPendingInTheNextGame) {
  sim::SimOptions options = OneStopGame();
  options.script.Click(2500).Key(9000, 'A').Key(10000, ' ').Key(20000, 27);
  const sim::SimResult result = RunGame(std::move(options));
  const auto ticks = ToneStarts(result.tones, kTick);
  const auto effects = ToneStarts(result.tones, kEffectStart);
  std::int64_t next_effect = 0;
  for (std::int64_t t : effects)
    if (t > 10000) {
      next_effect = t;
      break;
    }
  ASSERT_GT(next_effect, 0) << "the pending click must stop the new game's reels";
  // Three opening draws and one redraw, then the stop.
  EXPECT_EQ(CountBetween(ticks, 10000 - 1, next_effect), 4);
}

TEST(GameLoop, InitScoreAndAttempts) {
  struct Case {
    std::int16_t attempts;
    bool random;
  };
  const Case cases[] = {{1, false}, {2, false}, {13, false}, {29, false},   {0, true},
                        {30, true}, {31, true}, {-1, true},  {-32768, true}};
  for (const Case& c : cases) {
    static std::int16_t attempts;
    attempts = c.attempts;
    RunOnMachine([] {
      gameState.attemptsLeft = attempts;
      palominka::InitScoreAndAttempts();
      pc::ExitProgram(0);
    });
    if (c.random) {
      EXPECT_GE(gameState.score, 9) << c.attempts;
      EXPECT_LE(gameState.score, 13) << c.attempts;
      EXPECT_EQ(gameState.attemptsLeft, gameState.score + 1) << c.attempts;
    } else {
      EXPECT_EQ(gameState.score, c.attempts - 1);
      EXPECT_EQ(gameState.attemptsLeft, c.attempts);
    }
  }
}

// Before any reseed the generator is in its fixed state, so the first game of
// every run that takes the random branch starts the same.
TEST(GameLoop, FirstRandomStartIsTheSameInEveryRun) {
  std::int16_t scores[2];
  for (std::int16_t& score : scores) {
    sim::SimOptions options = QuickStart();
    options.start_time = {score == scores[0] ? 8 : 17, 0, 0, 0};
    options.script.Key(1000, 27);
    RunGame(std::move(options));
    score = gameState.score;
  }
  EXPECT_EQ(scores[0], scores[1]);
}

}  // namespace
