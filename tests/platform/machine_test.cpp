/*
 * Runs small programs on a simulated machine and checks what each run leaves behind, such as its
 * exit code, end time, tones and output. A program is a lambda that calls the pc functions and
 * ends through ExitProgram or RunError, after which RunOnMachine returns the result. Scripted
 * input, the start time and a missing display are set in SimOptions before the run. Time is the
 * program's own, so milliseconds can be compared exactly.
 */
#include "platform/machine.hpp"

#include <gtest/gtest.h>

#include "platform/pc.hpp"
#include "support/run_game.hpp"

namespace {

using testing_support::RunOnMachine;

TEST(Machine, DelaysAdvanceProgramTimeExactlyAndStampToneEdges) {
  const sim::SimResult result = RunOnMachine([] {
    for (int i = 0; i < 300; ++i) pc::DelayMs(1);
    pc::ToneOn(600);
    pc::DelayMs(30);
    pc::ToneOn(200);
    pc::DelayMs(40);
    pc::ToneOff();
    pc::ToneOff();  // already silent: no second edge
    pc::ExitProgram(3);
  });
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.end_ms, 370);
  // The 300 delays of 1 ms put the first tone at 300; 30 ms more give 330 and another 40 give 370.
  // A frequency of 0 marks silence.
  const std::vector<sim::ToneEdge> expected = {{300, 600}, {330, 200}, {370, 0}};
  EXPECT_EQ(result.tones, expected);
}

TEST(Machine, PollingWithoutDelayIdlesInTheHostInsteadOfSpinning) {
  sim::SimOptions options;
  options.script.Key(2000, 'k');
  long polls = 0;
  const sim::SimResult result = RunOnMachine(
      [&] {
        while (!pc::KeyWaiting()) ++polls;
        pc::ExitProgram(pc::ReadKeyChar());
      },
      std::move(options));
  EXPECT_EQ(result.exit_code, 'k');
  EXPECT_EQ(result.end_ms, 2000) << "the key is seen when it comes";
  // Time passes by blocking in the host, far less often than the loop polls
  // and never more than once a millisecond.
  EXPECT_GT(result.host_blocks, 0);
  EXPECT_LE(result.host_blocks, 2000);
  EXPECT_GT(polls, 10L * result.host_blocks);
}

TEST(Machine, RandomGeneratorStartsInTheSameStateInEveryRun) {
  std::vector<int> first{}, second{};
  RunOnMachine([&] {
    // The seed goes 0, 1, 134775814, 3698175007. The last of these times 6 is 22189050042, whose
    // part above 32 bits is 5, the third value expected below.
    for (int i = 0; i < 8; ++i) first.push_back(pc::RandomBelow(6));
    pc::ExitProgram(0);
  });
  // A second run in the same process, so a generator state left over from the first would show as
  // a different list.
  RunOnMachine([&] {
    for (int i = 0; i < 8; ++i) second.push_back(pc::RandomBelow(6));
    pc::ExitProgram(0);
  });
  EXPECT_EQ(first, second);
  // Seed 0, multiplier 134775813, increment 1, the high part of seed x n: the
  // values every DOS run began with.
  EXPECT_EQ(first, (std::vector<int>{0, 0, 5, 1, 1, 4, 1, 0}));
}

// The DOS clock moves in timer ticks of about 55 ms: reseeding twice within one
// tick gives the same sequence, a tick later another one.
TEST(Machine, ReseedFromClockFollowsTheTimerTicks) {
  // Static, so that the lambda can write the seeds without a capture.
  static std::uint32_t seeds[3];
  sim::SimOptions options;
  options.start_time = {10, 20, 30, 0};
  RunOnMachine(
      [] {
        pc::ReseedFromClock();
        seeds[0] = pc::CurrentMachine().random.seed();
        pc::DelayMs(20);
        pc::ReseedFromClock();
        seeds[1] = pc::CurrentMachine().random.seed();
        // Longer than one tick, so a tick boundary is crossed wherever in its tick the clock
        // stood.
        pc::DelayMs(60);
        pc::ReseedFromClock();
        seeds[2] = pc::CurrentMachine().random.seed();
        pc::ExitProgram(0);
      },
      std::move(options));
  EXPECT_EQ(seeds[0] >> 16, 10u << 8 | 20u);  // hour and minute
  EXPECT_EQ(seeds[1], seeds[0]);
  EXPECT_NE(seeds[2], seeds[0]);
}

TEST(Machine, LineOutputEndsWhenTheTextScreenIsTakenOver) {
  const sim::SimResult result = RunOnMachine([] {
    pc::WriteText("before", true);
    pc::ClearWindow();
    pc::WriteText("after", true);
    pc::ExitProgram(0);
  });
  EXPECT_EQ(result.line_output, "before\n");
  EXPECT_EQ(result.TextRow(1).substr(0, 5), "after");
}

TEST(Machine, QuitRequestTakesTheProgramsWayOut) {
  sim::SimOptions options;
  options.script.Quit(50);
  const sim::SimResult result = RunOnMachine(
      [] {
        pc::CurrentMachine().SetQuitHandler([] { pc::ExitProgram(7); });
        // The loop has no exit of its own: the handler, set before it, ends the program when the
        // request arrives at 50 ms, after five delays.
        for (;;) pc::DelayMs(10);
      },
      std::move(options));
  EXPECT_EQ(result.exit_code, 7);
  EXPECT_EQ(result.end_ms, 50);
}

TEST(Machine, RunErrorReportsOnStandardErrorWithTheDosNumber) {
  const sim::SimResult result = RunOnMachine([] { pc::RunError(101, "/tmp/palom.dat"); });
  EXPECT_EQ(result.exit_code, 101);
  EXPECT_EQ(result.error_output, "Runtime error 101: Disk write error: /tmp/palom.dat\n");
}

TEST(Machine, GraphicsFailsToStartWithoutADisplay) {
  sim::SimOptions options;
  options.display = false;
  const sim::SimResult result = RunOnMachine(
      [] {
        std::int16_t driver = pc::kDetect, mode = 0;
        pc::DetectGraph(driver, mode);
        pc::InitGraph(driver, mode, "");
        // The exit code carries the check out of the program: 0 means that GraphResult reported an
        // error.
        pc::ExitProgram(pc::GraphResult() == 0 ? 1 : 0);
      },
      std::move(options));
  EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
