#pragma once
// The program's window, on SDL2: the graphics frame and the text screen (VGA
// text mode) at 4:3 with sharp pixels, the keyboard and the mouse.
//
// All of SDL's video work happens on a thread of the window's own: it waits
// for events, turns them into the program's input, and draws and presents the
// latest picture at most once per display refresh. The program's thread only
// hands over pictures and takes input, so a slow present never holds up its
// 1 ms pauses. The window opens on the first Show.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/common/screen_render.hpp"
#include "host/common/screen_snapshot.hpp"
#include "host/common/text_screen_renderer.hpp"
#include "host/common/window_state.hpp"
#include "host/native/native_parts.hpp"
#include "host/sdl/game_window.hpp"
#include "host/sdl/screenshot_title.hpp"
#include "host/sdl/sdl_pads.hpp"
#include "host/sdl/window_input.hpp"
#include "host/sdl/window_painter.hpp"

union SDL_Event;

namespace host {

class SdlDisplay : public Display {
 public:
  SdlDisplay() = default;
  ~SdlDisplay() override { Close(); }
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // A display is there (DISPLAY or WAYLAND_DISPLAY set, and SDL starts a real
  // video driver on it); asked once, then remembered.
  bool Available() override;
  // Hands `screen` to the window; it is on the screen within one refresh.
  bool Show(const ScreenView& screen) override;
  void Close() override;
  bool IsOpen() override { return open_.load(std::memory_order_acquire); }
  void Pump(std::vector<InputEvent>& events) override { input_.Pump(events); }
  int InputFd() override { return input_.fd(); }
  int MsUntilInput() override { return input_.MsUntilInput(); }
  // SDL always has a pointer when it has a window.
  bool HasMouse() override { return Available(); }

  // One present, for measuring and for tests: the number of the picture
  // (counting Show calls from 1), when Show handed it over, when the window's
  // thread began drawing it and when the present returned (steady clock,
  // microseconds), the refresh period presents are paced by; the part of the
  // picture drawn (frame pixels) and what was sent to the window (window
  // pixels), which is the whole window after an expose or a resize.
  struct PresentTiming {
    std::uint64_t picture = 0;
    std::int64_t shown_us = 0;
    std::int64_t started_us = 0;
    std::int64_t presented_us = 0;
    std::int64_t refresh_period_us = 0;
    common::Region change;
    common::Region sent;
    bool whole = false;
  };
  // Called on the window's thread after every present; set before the first
  // Available. Only a benchmark sets one.
  void SetPresentHook(std::function<void(const PresentTiming&)> hook) {
    present_hook_ = std::move(hook);
  }
  // One wait of the window's thread for events: how long it waits (-1: until
  // an event comes), the picture it holds and the one last presented (numbers
  // as in PresentTiming), and whether the window shows (mapped, not minimised).
  struct WaitRecord {
    int timeout_ms = -1;
    std::uint64_t held = 0;
    std::uint64_t presented = 0;
    bool visible = false;
  };
  // Called on the window's thread before every wait; set before the first
  // Available. Only tests set one.
  void SetWaitHook(std::function<void(const WaitRecord&)> hook) { wait_hook_ = std::move(hook); }

  // Before the first Show: where the window opens (a place off the screen
  // is not taken, a size is held to the usable screen), whether fullscreen,
  // and the scale mode. The volume is the speaker's, not read here.
  void Configure(const common::WindowState& state);
  // The window as it is or was left: its last place and size in a window
  // (the configured ones while it was never a window), whether it was
  // fullscreen, its scale mode; nothing when it never opened.
  std::optional<common::WindowState> CurrentState();

 private:
  enum class State {
    kUnknown,      // not asked yet
    kStarting,     // the window's thread is starting SDL
    kReady,        // SDL runs; no window yet
    kOpening,      // the first picture came; the window is being opened
    kOpen,         // the window is on the screen
    kUnavailable,  // no display, or the window could not be opened
    kClosed,
  };
  static bool Usable(State s) {
    return s == State::kReady || s == State::kOpening || s == State::kOpen;
  }
  bool WaitWhile(std::unique_lock<std::mutex>& lock, State state);
  void Wake();

  // --- the window's thread ---
  void Run();
  bool StartVideo();
  bool OpenWindow();
  void DestroyWindow();
  void Handle(const SDL_Event& event);
  int WaitTimeoutMs();
  void PresentIfDue();
  void Render();

  // Shared between the program's thread and the window's, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;  // state changes for the program
  State state_ = State::kUnknown;
  bool close_requested_ = false;
  // A picture handed over: its copy, its number (counting Show calls from 1)
  // and when it came.
  struct Picture {
    common::ScreenSnapshot screen;
    std::uint64_t number = 0;
    std::int64_t shown_us = 0;
  };
  Picture pending_;
  std::uint64_t pictures_ = 0;
  std::atomic<bool> open_{false};  // state_ is kOpen
  std::thread thread_;
  std::atomic<std::uint32_t> wake_event_{0};
  std::atomic<bool> wake_pending_{false};
  sdl::WindowInput input_;
  std::function<void(const PresentTiming&)> present_hook_;
  std::function<void(const WaitRecord&)> wait_hook_;
  // What Configure asked for, and the window as the window's thread last saw it.
  std::optional<common::WindowState> requested_;
  common::WindowState seen_;
  bool ever_opened_ = false;

  // The window's thread only.
  SDL_Window* window_ = nullptr;
  sdl::WindowPainter painter_;
  sdl::FullscreenToggle fullscreen_;
  sdl::Gamepads pads_;
  std::vector<Key> pad_presses_;
  void ReadPads();
  sdl::ScreenshotTitle screenshot_title_;
  // The latest picture handed over.
  Picture current_;
  // The graphics frame as 32-bit pixels, converted where it changed.
  std::vector<std::uint32_t> pixels_ =
      std::vector<std::uint32_t>(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
  common::TextScreenRenderer text_renderer_;
  std::uint64_t presented_number_ = 0;
  base::BlinkPhase presented_phase_;
  bool redraw_ = false;   // the window needs drawing again (exposed, resized)
  bool visible_ = false;  // mapped and not minimised
  std::int64_t last_present_us_ = 0;
  std::int64_t refresh_period_us_ = 1000000 / 60;
  // An odd number of fullscreen toggles came in the events just handled.
  bool toggle_pending_ = false;
  void NotePlacement();
};

}  // namespace host
