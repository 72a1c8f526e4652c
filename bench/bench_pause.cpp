// The 300 ms polling pause of the game (300 waits of 1 ms, each followed by a
// mouse sample) on the real host, with the window open and its picture changed
// before every pause, against a plain loop of 300 sleeps of 1 ms.
// Target: within 1 ms of 300 ms (median of 20).

#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench_util.hpp"
#include "game/game_state.hpp"
#include "host/native/native_host.hpp"
#include "host/sdl/sdl_display.hpp"
#include "host/terminal/plain_terminal.hpp"
#include "input/input.hpp"
#include "platform/machine.hpp"
#include "platform/pc.hpp"

namespace {

constexpr int kRuns = 20;
std::vector<double> pauses;
bool window_open = false;

void Pauses() {
  palominka::gameState.mousePresent = palominka::DetectMouse();
  std::int16_t driver = pc::kDetect, mode = 0;
  pc::InitGraph(driver, mode, "");
  window_open = pc::GraphResult() == pc::kGraphOk;
  for (int run = 0; run < kRuns; ++run) {
    // A new picture: the pause begins with a present.
    pc::SetFillStyle(pc::kSolidFill, 1 + run % 15);
    pc::Bar(0, 0, 639, 479);
    const double start = bench::NowMs();
    palominka::PauseWithPolling(300);
    pauses.push_back(bench::NowMs() - start);
  }
  pc::ExitProgram(0);
}

}  // namespace

int main() {
  host::PlainTerminal terminal;
  host::SilentSpeaker speaker;
  host::SdlDisplay display;
  host::NativeHost host("bench_pause", {}, &display, terminal, speaker);
  pc::RunProgram(host, {}, &Pauses);

  std::vector<double> sleeps;
  for (int run = 0; run < kRuns; ++run) {
    const double start = bench::NowMs();
    for (int i = 0; i < 300; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sleeps.push_back(bench::NowMs() - start);
  }
  const double median = bench::Median(pauses);
  std::printf("300 ms polling pause (%s): median %.2f ms, max %.2f ms (%d runs)\n",
              window_open ? "window open, picture changed before each" : "no window", median,
              bench::Max(pauses), kRuns);
  std::printf("  reference, 300 sleeps of 1 ms: median %.2f ms, max %.2f ms\n",
              bench::Median(sleeps), bench::Max(sleeps));
  std::printf("  target within 1 ms of 300 ms: %s\n", bench::Verdict(std::fabs(median - 300) <= 1));
  return 0;
}
