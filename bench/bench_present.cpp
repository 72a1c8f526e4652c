// The window's presents: the time from a drawing change (Show) to its present
// on the screen, how often the window presents while the picture changes every
// millisecond, and how long Show holds up the program's thread.
// Target: a change is on the screen within one refresh (17 ms).

#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "bench_util.hpp"
#include "host/sdl/sdl_display.hpp"

namespace {

struct Frame {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 480, 0);
  host::ScreenView view;
  Frame() {
    view.mode = host::ScreenView::Mode::kGraphics;
    view.pixels = pixels.data();
    for (int i = 0; i < 16; ++i)
      view.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 16), 0x80, 0x40};
  }
  // A change the size of a reel window, at a different place each time.
  void Change(int n) {
    const int x0 = 20 + (n % 3) * 140, y0 = 170;
    for (int y = y0; y < y0 + 130; ++y)
      for (int x = x0; x < x0 + 120; ++x)
        pixels[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>(n % 16);
    view.changed = {x0, y0, 120, 130};
  }
};

// The presents the window made since the last Take.
class PresentLog {
 public:
  void Add(const host::SdlDisplay::PresentTiming& timing) {
    std::lock_guard lock(mutex_);
    timings_.push_back(timing);
  }
  std::vector<host::SdlDisplay::PresentTiming> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(timings_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<host::SdlDisplay::PresentTiming> timings_;
};

}  // namespace

int main() {
  host::SdlDisplay display;
  PresentLog log;
  display.SetPresentHook([&log](const host::SdlDisplay::PresentTiming& t) { log.Add(t); });
  if (!display.Available()) {
    std::puts("bench_present: no display (run it under X, e.g. bench/run_window_benchmarks.sh)");
    return 77;
  }
  Frame frame;
  display.Show(frame.view);  // opens the window
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  log.Take();

  // 1. Changes now and then, at no particular phase of the refresh.
  std::vector<double> latency, drawing;
  for (int n = 1; n <= 200; ++n) {
    frame.Change(n);
    display.Show(frame.view);
    std::this_thread::sleep_for(std::chrono::microseconds(29000 + (n * 7919) % 17000));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (const auto& r : log.Take()) {
    latency.push_back((r.presented_us - r.shown_us) / 1000.0);
    drawing.push_back((r.presented_us - r.started_us) / 1000.0);
  }

  // 2. A change every millisecond for two seconds, as while a screen is drawn.
  std::vector<double> handover;
  const double start = bench::NowMs();
  for (int n = 0; bench::NowMs() - start < 2000; ++n) {
    frame.Change(n);
    const double before = bench::NowMs();
    display.Show(frame.view);
    handover.push_back((bench::NowMs() - before) * 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double seconds = (bench::NowMs() - start) / 1000;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto burst = log.Take();
  display.Close();

  const int refresh_hz =
      burst.empty() ? 60 : static_cast<int>(1000000 / burst.back().refresh_period_us);
  const double refresh_ms = 1000.0 / refresh_hz;
  std::printf(
      "drawing change to present: median %.2f ms, 95th percentile %.2f ms, max %.2f ms "
      "(%zu presents)\n",
      bench::Median(latency), bench::Percentile(latency, 95), bench::Max(latency), latency.size());
  std::printf(
      "  reference: one refresh at %d Hz is %.2f ms; drawing one present takes %.2f ms "
      "(median, 1280 x 960 window)\n",
      refresh_hz, refresh_ms, bench::Median(drawing));
  std::printf("  target within one refresh (17 ms): %s\n",
              bench::Verdict(bench::Percentile(latency, 95) <= 17));
  std::printf(
      "picture changed every 1 ms: %.1f presents a second (at most %d); Show held the "
      "program %.1f us median, %.1f us max\n",
      static_cast<double>(burst.size()) / seconds, refresh_hz, bench::Median(handover),
      bench::Max(handover));
  return 0;
}
