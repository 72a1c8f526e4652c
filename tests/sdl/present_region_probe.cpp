// The window's share of a small change: a graphics frame shown whole, then one
// reel redrawn; the window must draw that reel's rectangle and send only its
// scaled image, never the whole window. Run under a display with
// PALOMINKA_SCALE=integer, so that the scaled rectangle is exact. Exit code 0
// when it did, 1 when not (with what it did), 77 without a display.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

#include "graphics_view.hpp"
#include "host/sdl/sdl_display.hpp"
#include "platform/graphics_adapter.hpp"

namespace {

using Timing = host::SdlDisplay::PresentTiming;

// The presents the window reports, waited for one by one.
class Presents {
 public:
  void Add(const Timing& timing) {
    std::lock_guard lock(mutex_);
    timings_.push_back(timing);
    added_.notify_all();
  }
  // The present of picture `number` (or a later one); false after 20 s.
  bool WaitFor(std::uint64_t number, Timing* out) {
    std::unique_lock lock(mutex_);
    const bool came = added_.wait_for(lock, std::chrono::seconds(20), [&] {
      return !timings_.empty() && timings_.back().picture >= number;
    });
    if (came) *out = timings_.back();
    return came;
  }

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::vector<Timing> timings_;
};

}  // namespace

int main() {
  Presents presents;
  host::SdlDisplay display;
  display.SetPresentHook([&presents](const Timing& t) { presents.Add(t); });
  if (!display.Available()) return 77;
  pc::GraphicsAdapter adapter;
  adapter.SetFillStyle(1, 2);
  adapter.Bar(0, 0, 639, 479);
  std::uint64_t shown = 1;
  display.Show(ViewOf(adapter));
  Timing timing;
  if (!presents.WaitFor(shown, &timing)) {
    std::puts("the first picture was never presented");
    return 1;
  }
  // Reel 1 and its frame, as the game redraws it. An expose that comes at the
  // same moment makes the window draw everything: the change is tried again.
  const host::ScreenRect reel{23, 168, 125, 135};
  for (int attempt = 0; attempt < 5; ++attempt) {
    adapter.ClearChanged();
    adapter.SetFillStyle(1, 4 + attempt);
    adapter.Bar(reel.x, reel.y, reel.x + reel.w - 1, reel.y + reel.h - 1);
    display.Show(ViewOf(adapter));
    if (!presents.WaitFor(++shown, &timing)) {
      std::puts("the reel was never presented");
      return 1;
    }
    if (!timing.whole) break;
  }
  display.Close();
  // The window's integer scale, from what the first present covered.
  std::printf("change %d,%d %dx%d, sent %d,%d %dx%d%s\n", timing.change.x, timing.change.y,
              timing.change.w, timing.change.h, timing.sent.x, timing.sent.y, timing.sent.w,
              timing.sent.h, timing.whole ? " (whole)" : "");
  const int scale = timing.sent.w / reel.w;
  const bool ok = !timing.whole && timing.change == reel && scale >= 1 &&
                  timing.sent.w == reel.w * scale && timing.sent.h == reel.h * scale;
  return ok ? 0 : 1;
}
