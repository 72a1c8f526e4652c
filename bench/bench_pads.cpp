// What a connected gamepad costs at a wait: the process's wake-ups a second
// with the window open on a still picture, without a pad and with SDL's
// virtual pad attached (read every 10 ms by the window's thread).
// Target: under 120 a second with a pad; as without one otherwise.

#include <SDL2/SDL.h>

#include <dirent.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.hpp"
#include "host/sdl/sdl_display.hpp"

namespace {

// Voluntary and involuntary context switches of every thread of this process.
long ContextSwitches() {
  long total = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        total += std::stol(line.substr(line.find(':') + 1));
  }
  closedir(tasks);
  return total;
}

double WakeUpsPerSecond(double seconds) {
  const long before = ContextSwitches();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  // The measuring thread's own sleep is one of them.
  return static_cast<double>(ContextSwitches() - before - 1) / seconds;
}

}  // namespace

int main() {
  host::SdlDisplay display;
  if (!display.Available()) {
    std::puts("bench_pads: no display (run it under X, e.g. bench/run_window_benchmarks.sh)");
    return 1;
  }
  std::vector<std::uint8_t> pixels(640 * 480, 1);
  host::ScreenView view;
  view.mode = host::ScreenView::Mode::kGraphics;
  view.pixels = pixels.data();
  display.Show(view);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double without = WakeUpsPerSecond(3);
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) {
    std::printf("bench_pads: no virtual pad: %s\n", SDL_GetError());
    return 1;
  }
  // The window's thread finds the pad at its next wake: a picture.
  pixels[0] = 2;
  view.changed = {0, 0, 1, 1};
  display.Show(view);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double with = WakeUpsPerSecond(3);
  std::printf("still picture, no pad: %.1f wake-ups/s; with a pad: %.1f/s (target under 120: %s)\n",
              without, with, bench::Verdict(with < 120));
  SDL_JoystickDetachVirtual(index);
  display.Close();
  return 0;
}
