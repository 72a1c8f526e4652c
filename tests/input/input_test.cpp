/*
 * Checks how sampled mouse buttons and keys become latched clicks, changed settings and stop
 * signals. The two pure functions are called directly; the rest runs as a small program inside
 * RunOnMachine, on a simulated machine that plays a script of timed input. Such a program talks to
 * the code under test through the global gameState: a pause samples the buttons and latches a left
 * click in clickPending, and CheckInput turns that latch into its return value and clears it. The
 * mouse tests call DetectMouse first, and the expectations are read after the run has ended.
 */
#include "input/input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "platform/machine.hpp"
#include "platform/pc.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::AdjustSpinDelay;
using palominka::ClassifyMouseSample;
using palominka::gameState;
using palominka::MousePress;
using testing_support::RunOnMachine;

TEST(MouseSample, OnlyALoneButtonAfterNoButtonIsAPress) {
  struct Case {
    std::uint8_t buttons, last;
    MousePress press;
  };
  // Bit 1 is left, 2 is right and 4 is middle. What counts is the change from no button to exactly
  // one of left or right, so 1 after 3 (right released, left still down) is no new press, and
  // neither is 5 after 0.
  const Case cases[] = {
      {1, 0, MousePress::kLeft}, {2, 0, MousePress::kRight}, {1, 1, MousePress::kNone},
      {1, 2, MousePress::kNone}, {2, 1, MousePress::kNone},  {3, 0, MousePress::kNone},
      {4, 0, MousePress::kNone}, {5, 0, MousePress::kNone},  {0, 0, MousePress::kNone},
      {1, 3, MousePress::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyMouseSample(c.buttons, c.last), c.press)
        << int(c.buttons) << " after " << int(c.last);
}

TEST(SpinDelay, UpAndDownStepByTwentyAndNeverGoBelowZero) {
  std::int16_t delay = 300;
  std::vector<int> seen;
  for (int i = 0; i < 17; ++i) seen.push_back(delay = AdjustSpinDelay(delay, 72));
  // Zero itself is a valid delay and only a result below it is replaced by 10. The fifteenth step
  // gives 20 - 20 = 0, the next 0 - 20 = -20 and so 10, and from there 10 - 20 = -10 gives 10
  // again.
  const std::vector<int> expected = {280, 260, 240, 220, 200, 180, 160, 140, 120,
                                     100, 80,  60,  40,  20,  0,   10,  10};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(AdjustSpinDelay(10, 80), 30);
  // 62 is F4's scan code. It adds nothing to the delay but still passes through the lower limit,
  // so -49 becomes 10 while 300 stays as it is.
  EXPECT_EQ(AdjustSpinDelay(-49, 62), 10) << "F4 repairs a configured negative delay too";
  EXPECT_EQ(AdjustSpinDelay(300, 62), 300);
  // 32760 + 20 = 32780 does not fit in 16 bits and must stop at 32767; a wrapped sum would be
  // negative and come out as 10.
  EXPECT_EQ(AdjustSpinDelay(32760, 80), 32767) << "no wrap past the 16-bit range";
  EXPECT_EQ(AdjustSpinDelay(-32768, 72), 10);
}

// Samples the mouse every millisecond for 1 s and counts the latched presses.
int PressesLatched(sim::Script script) {
  int presses{};
  sim::SimOptions options;
  options.script = std::move(script);
  RunOnMachine(
      [&] {
        gameState.mousePresent = palominka::DetectMouse();
        for (int ms = 0; ms < 1000; ++ms) {
          palominka::PauseWithPolling(1);
          // CheckInput also returns true for an unhandled key, so the count means presses only as
          // long as the scripts given to this function hold no keys.
          if (palominka::CheckInput()) ++presses;
        }
        pc::ExitProgram(0);
      },
      std::move(options));
  return presses;
}

TEST(MouseSample, HeldButtonGivesOnePressAndOtherButtonsNone) {
  // The button is down for some 800 samples, but only the first of them follows a sample without
  // buttons.
  EXPECT_EQ(PressesLatched(sim::Script().Buttons(100, 1).Buttons(900, 0)), 1);
  EXPECT_EQ(PressesLatched(sim::Script().Click(100).Click(300).Click(500)), 3);
  EXPECT_EQ(PressesLatched(sim::Script().Buttons(100, 3).Buttons(200, 0)), 0);
  EXPECT_EQ(PressesLatched(sim::Script().Click(100, host::kMiddleButton)), 0);
  EXPECT_EQ(PressesLatched(sim::Script().Click(100, host::kRightButton)), 0);
  // Left pressed while the right is held, then the right let go: still nothing
  // until a sample has seen no button.
  EXPECT_EQ(
      PressesLatched(sim::Script().Buttons(100, 2).Buttons(200, 3).Buttons(300, 1).Buttons(400, 0)),
      0);
  // A press shorter than a pause is still seen by its 1 ms samples.
  EXPECT_EQ(PressesLatched(sim::Script().Click(100, host::kLeftButton, 2)), 1);
}

TEST(CheckInput, F4UpDownAreHandledAndOtherKeysStop) {
  // Static, so that the program's lambda can write it without capturing anything.
  static bool results[4];
  sim::SimOptions options;
  // One event falls due at the end of each 10 ms delay in the loop, so each call of CheckInput
  // meets exactly one new key. 'H' has the code 72, the same as Up's scan code; 'h' is 104 and
  // matches none of the handled keys.
  options.script.Press(10, host::Key::kF4)
      .Press(20, host::Key::kUp)
      .Key(30, 'H')  // typed as a character it acts like Up
      .Key(40, 'h');
  RunOnMachine(
      [] {
        gameState.soundOn = true;
        gameState.spinDelayMs = 300;
        for (int i = 0; i < 4; ++i) {
          pc::DelayMs(10);
          results[i] = palominka::CheckInput();
        }
        pc::ExitProgram(0);
      },
      std::move(options));
  EXPECT_FALSE(results[0]);
  EXPECT_FALSE(results[1]);
  EXPECT_FALSE(results[2]);
  EXPECT_TRUE(results[3]);
  EXPECT_FALSE(gameState.soundOn);
  // Two steps down from 300: one for Up and one for 'H'. F4 changes only the sound here.
  EXPECT_EQ(gameState.spinDelayMs, 260);
}

// CheckInput repairs a delay below zero after each of its three keys, F4
// included: a palom.dat with "DEL=-50" spins at 10 ms after the first F4.
TEST(CheckInput, F4AndItsCharacterRepairABelowZeroDelayAsUpAndDownDo) {
  struct Case {
    const char* name;
    void (*type)(sim::Script&);
    bool sound_after;
  };
  // '>' is 62 like F4, and 'P' is 80 like Down. The sums differ, -49 for F4 and -49 + 20 = -29 for
  // Down, but both are below zero and end at 10; the sound flag is what tells the two pairs apart.
  const Case cases[] = {
      {"F4", [](sim::Script& s) { s.Press(10, host::Key::kF4); }, false},
      {">", [](sim::Script& s) { s.Key(10, '>'); }, false},
      {"Down", [](sim::Script& s) { s.Press(10, host::Key::kDown); }, true},
      {"P", [](sim::Script& s) { s.Key(10, 'P'); }, true},
  };
  for (const Case& c : cases) {
    static bool stop;
    sim::SimOptions options;
    c.type(options.script);
    RunOnMachine(
        [] {
          gameState.soundOn = true;
          gameState.spinDelayMs = -49;
          pc::DelayMs(20);
          stop = palominka::CheckInput();
          pc::ExitProgram(0);
        },
        std::move(options));
    EXPECT_FALSE(stop) << c.name;
    EXPECT_EQ(gameState.spinDelayMs, 10) << c.name;
    EXPECT_EQ(gameState.soundOn, c.sound_after) << c.name;
  }
}

TEST(CheckInput, F4WithAPendingClickTogglesAndStops) {
  bool stop{};
  sim::SimOptions options;
  options.script.Press(10, host::Key::kF4);
  RunOnMachine(
      [&] {
        gameState.soundOn = true;
        gameState.clickPending = true;
        pc::DelayMs(20);
        stop = palominka::CheckInput();
        pc::ExitProgram(0);
      },
      std::move(options));
  // F4 by itself returns false, so this true comes from the pending click. The key must still be
  // acted on, and the latch cleared, or the next call would report the same click again.
  EXPECT_TRUE(stop);
  EXPECT_FALSE(gameState.soundOn);
  EXPECT_FALSE(gameState.clickPending);
}

TEST(PauseWithPolling, ZeroOrNegativeReturnsAtOnce) {
  const sim::SimResult result = RunOnMachine([] {
    palominka::PauseWithPolling(0);
    palominka::PauseWithPolling(-5);
    palominka::PauseWithPolling(7);
    pc::ExitProgram(0);
  });
  // Only the pause of 7 ms may move the clock; the other two add nothing.
  EXPECT_EQ(result.end_ms, 7);
}

TEST(WaitForKeyOrClick, WithoutAMouseOnlyKeysCount) {
  std::uint8_t code{};
  sim::SimOptions options;
  options.mouse = false;
  options.script.Click(100).Press(300, host::Key::kF1);
  const sim::SimResult result = RunOnMachine(
      [&] {
        gameState.mousePresent = palominka::DetectMouse();
        code = palominka::WaitForKeyOrClick();
        pc::ExitProgram(0);
      },
      std::move(options));
  // The click at 100 ms is ignored and the wait goes on to F1 at 300 ms, whose scan code 59 is the
  // answer.
  EXPECT_EQ(code, 59);
  EXPECT_EQ(result.end_ms, 300);
  EXPECT_FALSE(gameState.mousePresent);
}

// The pause that sleeps through alike samples against the one it stands for:
// a sample every millisecond. What the program can see after each of a row of
// pauses (a latched click, the buttons of the last sample, the time) is the
// same for every pattern of presses and releases, a press and release within
// one millisecond being missed by both.
struct PauseOutcome {
  std::vector<bool> clicks;
  std::vector<int> last_buttons;
  std::vector<std::int64_t> ends_ms;
  // Keys still waiting after the last pause. A pause that read one would lose it for the program,
  // and the comparison would show it.
  std::string keys;
  bool operator==(const PauseOutcome&) const = default;
};

template <typename Pause>
PauseOutcome RunPauses(const sim::Script& script, Pause pause) {
  PauseOutcome outcome;
  sim::SimOptions options;
  options.script = script;
  RunOnMachine(
      [&] {
        gameState.mousePresent = palominka::DetectMouse();
        gameState.lastButtons = 0;
        gameState.clickPending = false;
        // Twelve pauses of 7 ms cover 84 ms, which must reach past the last event of the scripts
        // below, a release at 80 ms. An event after that would not be compared at all.
        for (int i = 0; i < 12; ++i) {
          pause(7);
          outcome.clicks.push_back(gameState.clickPending);
          outcome.last_buttons.push_back(gameState.lastButtons);
          outcome.ends_ms.push_back(pc::CurrentMachine().ProgramTimeMs());
          // Cleared so that the next entry tells only of its own pause. The buttons of the last
          // sample are kept, since a button held across two pauses must not count as pressed
          // again.
          gameState.clickPending = false;
        }
        while (pc::KeyWaiting()) outcome.keys += static_cast<char>(pc::ReadKeyChar());
        pc::ExitProgram(0);
      },
      std::move(options));
  return outcome;
}

PauseOutcome SampledEveryMs(const sim::Script& script) {
  return RunPauses(script, [](int ms) {
    // Sleeping comes before sampling, so a pause of 7 ms samples at 1 to 7 ms after its start and
    // includes its own last millisecond.
    for (int k = 1; k <= ms; ++k) {
      pc::DelayMs(1);
      palominka::PollMouse();
    }
  });
}

PauseOutcome SleptThrough(const sim::Script& script) {
  return RunPauses(script, [](int ms) { palominka::PauseWithPolling(ms); });
}

TEST(PauseWithPolling, SeesWhatASampleEveryMillisecondSees) {
  using host::kLeftButton;
  using host::kRightButton;
  struct Case {
    const char* what;
    sim::Script script;
  };
  std::vector<Case> cases;
  cases.push_back({"a 1 ms click", sim::Script().Click(3, kLeftButton, 1)});
  cases.push_back({"press and release in one millisecond",
                   sim::Script().Buttons(3, kLeftButton).Buttons(3, 0)});
  // The first click begins and ends at 10 ms and no sample sees it. The second, down from 12 to 32
  // ms, is latched once in the second pause and remains the held button at 14, 21 and 28 ms.
  cases.push_back(
      {"a missed click, then one that is held",
       sim::Script().Buttons(10, kLeftButton).Buttons(10, 0).Click(12, kLeftButton, 20)});
  // With pauses ending at 7, 14 and 21 ms, these presses and one release fall exactly on the final
  // sample of a pause, where being off by one would move a click into the next pause.
  cases.push_back({"clicks on the pauses' last milliseconds",
                   sim::Script().Click(7, kLeftButton, 7).Click(21, kLeftButton, 1)});
  cases.push_back({"the right button", sim::Script().Click(4, kRightButton, 9)});
  cases.push_back({"left pressed while right is held",
                   sim::Script().Buttons(5, kRightButton).Buttons(8, 3).Buttons(20, 0)});
  // Pressed at odd and released at even milliseconds, so no two neighbouring samples are alike and
  // there is nothing to sleep through.
  cases.push_back({"a click every other millisecond", [] {
                     sim::Script script;
                     for (int t = 1; t < 80; t += 2) script.Click(t, kLeftButton, 1);
                     return script;
                   }()});
  cases.push_back({"keys between and with the clicks",
                   sim::Script().Key(5, 'a').Click(5, kLeftButton, 2).Key(30, 'b')});
  for (const Case& c : cases) {
    const PauseOutcome reference = SampledEveryMs(c.script);
    EXPECT_EQ(SleptThrough(c.script), reference) << c.what;
  }
  // The reference itself: what per-millisecond samples see.
  EXPECT_TRUE(SampledEveryMs(cases[0].script).clicks[0]);
  EXPECT_FALSE(SampledEveryMs(cases[1].script).clicks[0]);
  const std::vector<bool> right = SampledEveryMs(cases[4].script).clicks;
  EXPECT_EQ(std::count(right.begin(), right.end(), true), 0);
}

TEST(PauseWithPolling, BlocksOnlyUntilInputOrItsEnd) {
  sim::SimOptions quiet;
  const sim::SimResult alone = RunOnMachine(
      [] {
        palominka::PauseWithPolling(1000);
        pc::ExitProgram(0);
      },
      std::move(quiet));
  EXPECT_EQ(alone.end_ms, 1000);
  EXPECT_EQ(alone.host_blocks, 1);

  sim::SimOptions clicked;
  clicked.script.Click(400, host::kLeftButton, 30);
  bool click = false;
  const sim::SimResult with_click = RunOnMachine(
      [&] {
        gameState.mousePresent = palominka::DetectMouse();
        gameState.lastButtons = 0;
        gameState.clickPending = false;
        palominka::PauseWithPolling(1000);
        click = gameState.clickPending;
        pc::ExitProgram(0);
      },
      std::move(clicked));
  EXPECT_TRUE(click);
  EXPECT_EQ(with_click.end_ms, 1000);
  // The blocks end at 400 ms (press), 430 ms (release) and 1000 ms. A click is latched but does
  // not shorten the pause.
  EXPECT_EQ(with_click.host_blocks, 3) << "one wait up to each button change, one to the end";
}

TEST(WaitForKeyOrClick, BlocksUntilInputWithoutWakingUp) {
  sim::SimOptions options;
  // The right button latches nothing for CheckInput but does end this wait. If it were ignored,
  // the run would end with the key at 60000 ms instead.
  options.script.Buttons(20000, host::kRightButton).Buttons(20100, 0).Key(60000, 'x');
  const sim::SimResult result = RunOnMachine(
      [] {
        gameState.mousePresent = palominka::DetectMouse();
        gameState.lastButtons = 0;
        palominka::WaitForKeyOrClick();
        pc::ExitProgram(0);
      },
      std::move(options));
  EXPECT_EQ(result.end_ms, 20000) << "the right button answers the wait";
  EXPECT_EQ(result.host_blocks, 1);
}

}  // namespace
