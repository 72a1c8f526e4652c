#include "input/input.hpp"

#include <gtest/gtest.h>

#include "game/game_state.hpp"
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
  const std::vector<int> expected = {280, 260, 240, 220, 200, 180, 160, 140, 120,
                                     100, 80,  60,  40,  20,  0,   10,  10};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(AdjustSpinDelay(10, 80), 30);
  EXPECT_EQ(AdjustSpinDelay(-49, 62), 10) << "F4 repairs a configured negative delay too";
  EXPECT_EQ(AdjustSpinDelay(300, 62), 300);
  EXPECT_EQ(AdjustSpinDelay(32760, 80), 32767) << "no wrap past the 16-bit range";
  EXPECT_EQ(AdjustSpinDelay(-32768, 72), 10);
}

// Samples the mouse every millisecond for 1 s and counts the latched presses.
int PressesLatched(sim::Script script) {
  static int presses;
  presses = 0;
  sim::SimOptions options;
  options.script = std::move(script);
  RunOnMachine(
      [] {
        gameState.mousePresent = palominka::DetectMouse();
        for (int ms = 0; ms < 1000; ++ms) {
          palominka::PauseWithPolling(1);
          if (palominka::CheckInput()) ++presses;
        }
        pc::ExitProgram(0);
      },
      std::move(options));
  return presses;
}

TEST(MouseSample, HeldButtonGivesOnePressAndOtherButtonsNone) {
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
  static bool results[4];
  sim::SimOptions options;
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
  EXPECT_EQ(gameState.spinDelayMs, 260);
}

TEST(CheckInput, F4WithAPendingClickTogglesAndStops) {
  static bool stop;
  sim::SimOptions options;
  options.script.Press(10, host::Key::kF4);
  RunOnMachine(
      [] {
        gameState.soundOn = true;
        gameState.clickPending = true;
        pc::DelayMs(20);
        stop = palominka::CheckInput();
        pc::ExitProgram(0);
      },
      std::move(options));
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
  EXPECT_EQ(result.end_ms, 7);
}

TEST(WaitForKeyOrClick, WithoutAMouseOnlyKeysCount) {
  static std::uint8_t code;
  sim::SimOptions options;
  options.mouse = false;
  options.script.Click(100).Press(300, host::Key::kF1);
  const sim::SimResult result = RunOnMachine(
      [] {
        gameState.mousePresent = palominka::DetectMouse();
        code = palominka::WaitForKeyOrClick();
        pc::ExitProgram(0);
      },
      std::move(options));
  EXPECT_EQ(code, 59);
  EXPECT_EQ(result.end_ms, 300);
  EXPECT_FALSE(gameState.mousePresent);
}

}  // namespace
