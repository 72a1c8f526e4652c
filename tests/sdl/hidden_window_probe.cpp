// A window that is not shown is not drawn, and a window with nothing to do
// waits for events with no timer. The probe shows a graphics frame, then
// takes its orders on standard input from the script that hides and shows
// the window, and answers on standard output:
//   it prints "presented" once the first frame is up and the thread waits;
//   "hidden": waits until the window's thread knows the window is hidden,
//     hands over a new frame and prints "kept" when the thread holds it
//     without drawing it and waits with no timer;
//   "shown": prints "redrawn" once the frame held is presented.
// Exit code 0 when all held, 1 when not (with what happened), 77 without a
// display.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>

#include "graphics_view.hpp"
#include "host/sdl/sdl_display.hpp"
#include "platform/graphics_adapter.hpp"

namespace {

using Wait = host::SdlDisplay::WaitRecord;

// The waits of the window's thread, each looked at as it comes.
class Waits {
 public:
  void Add(const Wait& wait) {
    std::lock_guard lock(mutex_);
    last_ = wait;
    ++count_;
    added_.notify_all();
  }
  // The first wait from now on for which `done` holds; false after 20 s.
  bool WaitFor(const std::function<bool(const Wait&)>& done, Wait* out) {
    std::unique_lock lock(mutex_);
    const bool came =
        added_.wait_for(lock, std::chrono::seconds(20), [&] { return count_ > 0 && done(last_); });
    *out = last_;
    return came;
  }

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  Wait last_;
  long count_ = 0;
};

int Fail(const char* what, const Wait& wait) {
  std::printf("%s (last wait: %d ms, holding %llu, presented %llu, %s)\n", what, wait.timeout_ms,
              static_cast<unsigned long long>(wait.held),
              static_cast<unsigned long long>(wait.presented),
              wait.visible ? "visible" : "not visible");
  return 1;
}

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

}  // namespace

int main() {
  Waits waits;
  host::SdlDisplay display;
  display.SetWaitHook([&waits](const Wait& w) { waits.Add(w); });
  if (!display.Available()) return 77;
  pc::GraphicsAdapter adapter;
  adapter.SetFillStyle(1, 2);
  adapter.Bar(0, 0, 639, 479);
  std::uint64_t shown = 1;
  display.Show(ViewOf(adapter));
  Wait wait;
  if (!waits.WaitFor([](const Wait& w) { return w.presented >= 1; }, &wait))
    return Fail("the first frame was never presented", wait);
  // An expose or a resize may still come: the thread is idle once it waits
  // with nothing more to draw.
  if (!waits.WaitFor([](const Wait& w) { return w.timeout_ms < 0; }, &wait))
    return Fail("with the frame presented, the thread still waits with a timer", wait);
  Say("presented");

  std::string order;
  while (std::getline(std::cin, order)) {
    if (order == "hidden") {
      if (!waits.WaitFor([](const Wait& w) { return !w.visible; }, &wait))
        return Fail("the window's thread never learnt the window was hidden", wait);
      adapter.ClearChanged();
      adapter.SetFillStyle(1, 4 + static_cast<int>(shown % 8));
      adapter.Bar(23, 168, 147, 302);
      display.Show(ViewOf(adapter));
      ++shown;
      if (!waits.WaitFor([shown](const Wait& w) { return w.held >= shown; }, &wait))
        return Fail("the thread never took the frame handed over", wait);
      if (wait.presented == shown) return Fail("a hidden window was drawn", wait);
      if (wait.timeout_ms >= 0) return Fail("a hidden window is waited for with a timer", wait);
      Say("kept");
    } else if (order == "shown") {
      if (!waits.WaitFor([shown](const Wait& w) { return w.presented >= shown; }, &wait))
        return Fail("the window shown again was not drawn", wait);
      Say("redrawn");
    }
  }
  display.Close();
  return 0;
}
