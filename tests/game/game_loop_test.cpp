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

// A quit request (the window closed, Ctrl+C, a signal) leaves the way ESC does
// at every moment: during the start-up notice, on the title screen, at the
// first wait, while the reels spin.
TEST(GameLoop, QuitRequestAtAnyMomentEndsWithTheBanner) {
  struct Case {
    const char* moment;
    std::vector<std::string> arguments;
    std::int64_t at_ms;
  };
  const Case cases[] = {
      {"at the first instruction", {"/u"}, 0},   {"during the notice", {"/u"}, 1},
      {"during the notice", {"/u"}, 100},        {"during the notice", {"/u"}, 300},
      {"at the end of the notice", {"/u"}, 499}, {"as the title screen opens", {}, 500},
      {"on the title screen", {}, 3000},         {"at the first wait", {"/u"}, 800},
      {"while the reels spin", {"/u"}, 4000},
  };
  for (const Case& c : cases) {
    sim::SimOptions options;
    options.arguments = c.arguments;
    options.script.Key(1000, ' ').Quit(c.at_ms);
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(result.exit_code, 0) << c.moment << " " << c.at_ms;
    EXPECT_EQ(BannerRow(result), "Palominka v.3.1") << c.moment << " " << c.at_ms;
    // The notice's pause polls nothing; the request is taken when it ends.
    EXPECT_LE(result.end_ms, std::max<std::int64_t>(c.at_ms + 400, 500)) << c.moment;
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

// The first time after `after_ms` at which a stop is scored: the first note
// of its effect. 0 when there is none.
std::int64_t FirstStopAfter(const sim::SimResult& result, std::int64_t after_ms) {
  for (std::int64_t t : ToneStarts(result.tones, kEffectStart))
    if (t > after_ms) return t;
  return 0;
}

// When the stop that ends a game is scored, no flush comes before the prompt:
// a key typed while the effect plays answers it.
TEST(GameLoop, KeyTypedWhileTheLastStopIsScoredAnswersThePrompt) {
  sim::SimOptions plain = OneStopGame();
  plain.script.Key(30000, 'n');
  const std::int64_t scored = FirstStopAfter(RunGame(plain), 2000);
  ASSERT_GT(scored, 2000);
  sim::SimOptions options = OneStopGame();
  options.script.Key(scored + 20, 'n');
  const sim::SimResult result = RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(FirstStopAfter(result, 2000), scored) << "the key must come after the stop is taken";
  EXPECT_LT(result.end_ms, scored + 1000) << "the key must answer the prompt";
}

// Every pass of the spin loop begins by emptying the keyboard buffer: keys
// typed while a stop is scored and its sound plays are lost when spinning
// resumes, and so is a second key typed during one redraw.
TEST(GameLoop, KeysTypedWhileAStopIsScoredOrASecondKeyInARedrawAreLost) {
  const auto game = [](const char* stop_keys) {
    sim::SimOptions options = QuickStart();
    options.script.At(600, [] {
      gameState.attemptsLeft = 5;
      gameState.score = 20;
    });
    options.script.Key(1000, ' ').Keys(2000, stop_keys).Key(15000, 27);
    return options;
  };
  const std::int64_t scored = FirstStopAfter(RunGame(game(" ")), 2000);
  ASSERT_GT(scored, 2000);
  {
    sim::SimOptions options = game(" ");
    options.script.Key(scored + 50, 'x');
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(FirstStopAfter(result, scored), 0)
        << "a key typed during the effect stopped the reels";
    EXPECT_GT(result.end_ms, 15000) << "the reels spin on until ESC is read";
  }
  {
    const sim::SimResult result = RunGame(game("  "));
    EXPECT_EQ(FirstStopAfter(result, 2000), scored) << "the first key stops the reels";
    EXPECT_EQ(FirstStopAfter(result, scored), 0) << "the second key stopped them again";
  }
}

// The click that starts the reels at the first wait is taken there: it does
// not stop them too. WaitForKeyOrClick leaves clickPending alone, and its
// samples share lastButtons with PollMouse, so a button still held while the
// reels start is not latched again.
TEST(GameLoop, TheClickThatStartsTheReelsDoesNotStopThem) {
  for (int hold_ms : {30, 500}) {
    sim::SimOptions options = QuickStart();
    options.script.Click(1000, host::kLeftButton, hold_ms).Key(6000, 27);
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(FirstStopAfter(result, 0), 0) << "held " << hold_ms << " ms";
    EXPECT_GE(ToneStarts(result.tones, kTick).size(), 12u) << "held " << hold_ms << " ms";
  }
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
    RunOnMachine([&] {
      gameState.attemptsLeft = c.attempts;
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
  std::vector<std::int16_t> scores;
  for (int hour : {8, 17}) {
    sim::SimOptions options = QuickStart();
    options.start_time = {hour, 0, 0, 0};
    options.script.Key(1000, 27);
    RunGame(std::move(options));
    scores.push_back(gameState.score);
  }
  EXPECT_EQ(scores[0], scores[1]);
  // 9 + the first RandomBelow (5) of the generator's fixed start state.
  EXPECT_EQ(scores[0], 9);
}

}  // namespace
