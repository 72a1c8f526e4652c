#include "host/sdl/sdl_display.hpp"

#include "host/common/pad_keys.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "host/posix/ending_signals.hpp"
#include "host/sdl/sdl_init.hpp"
#include "host/sdl/x11_connection.hpp"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// How long the program waits for SDL to start or for the window to open
// before it goes on without them.
constexpr auto kStartTimeout = std::chrono::seconds(10);

std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
      .count();
}

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool SdlDisplay::Available() {
  std::unique_lock lock(mutex_);
  if (state_ == State::kUnknown) {
    // Without a display server SDL would try the console's own drivers, which
    // are no window; with one that SDL cannot use, the start fails below.
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
      state_ = State::kUnavailable;
      return false;
    }
    state_ = State::kStarting;
    thread_ = std::thread(&SdlDisplay::Run, this);
    if (!WaitWhile(lock, State::kStarting)) {
      state_ = State::kUnavailable;
      close_requested_ = true;
    }
  }
  return Usable(state_);
}

// Waits until the window's thread has left `state` (mutex_ held); false after
// kStartTimeout, or at once once an ending signal came: the program's end must
// not wait for a window to open.
bool SdlDisplay::WaitWhile(std::unique_lock<std::mutex>& lock, State state) {
  constexpr auto kSlice = std::chrono::milliseconds(5);
  const auto deadline = Clock::now() + kStartTimeout;
  while (state_ == state) {
    if (EndingSignalCame() || Clock::now() >= deadline) return false;
    changed_.wait_for(lock, kSlice, [this, state] { return state_ != state; });
  }
  return true;
}

bool SdlDisplay::Show(const ScreenView& screen) {
  if (!Available()) return false;
  std::unique_lock lock(mutex_);
  if (!Usable(state_)) return false;
  pending_.screen.Take(screen);
  pending_.number = ++pictures_;
  pending_.shown_us = NowUs();
  if (state_ == State::kReady) {
    state_ = State::kOpening;
    Wake();
    WaitWhile(lock, State::kOpening);
  } else {
    Wake();
  }
  return state_ == State::kOpen;
}

void SdlDisplay::Close() {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) {
      if (state_ != State::kUnavailable) state_ = State::kClosed;
      return;
    }
    close_requested_ = true;
    Wake();
  }
  thread_.join();
  std::lock_guard lock(mutex_);
  state_ = State::kClosed;
  open_ = false;
  input_.Clear();
}

// Wakes the window's thread from its wait for events (mutex_ held).
void SdlDisplay::Wake() {
  // SDL wakes its thread through the X server, which may be gone.
  if (sdl::X11ConnectionLost()) return;
  const std::uint32_t type = wake_event_;
  if (type == 0 || wake_pending_.exchange(true)) return;
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

// ---------------------------------------------------------------------------
// The window's thread.

void SdlDisplay::Run() {
  const bool started = StartVideo();
  {
    std::lock_guard lock(mutex_);
    if (!started || close_requested_) {
      if (state_ == State::kStarting) state_ = State::kUnavailable;
      changed_.notify_all();
      if (started) sdl::ReleaseSdl(SDL_INIT_VIDEO);
      return;
    }
    state_ = State::kReady;
    changed_.notify_all();
  }
  for (;;) {
    SDL_Event event;
    const int timeout_ms = WaitTimeoutMs();
    if (wait_hook_) wait_hook_({timeout_ms, current_.number, presented_number_, visible_});
    if (SDL_WaitEventTimeout(&event, timeout_ms)) {
      Handle(event);
      while (SDL_PollEvent(&event)) Handle(event);
    }
    ReadPads();
    if (toggle_pending_) {
      toggle_pending_ = false;
      if (window_ != nullptr) {
        fullscreen_.Toggle(window_);
        redraw_ = true;
        NotePlacement();
      }
    }
    bool open_now = false;
    {
      std::lock_guard lock(mutex_);
      if (close_requested_) break;
      open_now = state_ == State::kOpening;
    }
    if (open_now) {
      const bool opened = OpenWindow();
      std::lock_guard lock(mutex_);
      state_ = opened ? State::kOpen : State::kUnavailable;
      open_ = opened;
      changed_.notify_all();
    }
    if (window_ != nullptr) {
      screenshot_title_.RestoreIfDue(window_, NowUs());
      PresentIfDue();
    }
  }
  open_ = false;
  DestroyWindow();
  pads_.Stop();
  sdl::ReleaseSdl(SDL_INIT_VIDEO);
}

bool SdlDisplay::StartVideo() {
  sdl::GuardX11Connection();
  if (!sdl::AcquireSdl(SDL_INIT_VIDEO)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver != nullptr ? driver : "";
  if (name.empty() || name == "dummy" || name == "offscreen" || SDL_GetNumVideoDisplays() < 1) {
    sdl::ReleaseSdl(SDL_INIT_VIDEO);
    return false;
  }
  if (name == "x11") sdl::WatchX11Events();
  wake_event_ = SDL_RegisterEvents(1);
  if (wake_event_ == static_cast<Uint32>(-1)) wake_event_ = 0;
  // Where the pointer is does not matter to the program; only its buttons do.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  // Without pads the game plays as well: a failure here is no failure.
  pads_.Start();
  return true;
}

// The keys of the pads' buttons pressed since the last look, as the
// keyboard's keys give them.
void SdlDisplay::ReadPads() {
  pad_presses_.clear();
  pads_.Read(NowUs() / 1000, pad_presses_);
  for (const Key key : pad_presses_)
    for (const InputEvent& event : common::KeyboardPressEvents(key)) input_.Deliver(event);
}

bool SdlDisplay::OpenWindow() {
  std::optional<common::WindowState> requested;
  {
    std::lock_guard lock(mutex_);
    requested = requested_;
  }
  if (requested) painter_.SetScaleMode(requested->scale);
  window_ = sdl::OpenGameWindow(requested ? requested->placement : std::nullopt);
  if (window_ == nullptr) return false;
  if (!painter_.Attach(window_)) {
    DestroyWindow();
    return false;
  }
  refresh_period_us_ = sdl::RefreshPeriodUs(window_);
  redraw_ = true;
  visible_ = true;
  if (requested && requested->fullscreen) fullscreen_.Toggle(window_);
  NotePlacement();
  return true;
}

void SdlDisplay::Configure(const common::WindowState& state) {
  std::lock_guard lock(mutex_);
  requested_ = state;
  seen_ = state;
}

std::optional<common::WindowState> SdlDisplay::CurrentState() {
  std::lock_guard lock(mutex_);
  if (!ever_opened_) return std::nullopt;
  return seen_;
}

// The window's place and size while it is a window, whether it is
// fullscreen and its scale mode, for the next run (the window's thread).
void SdlDisplay::NotePlacement() {
  if (window_ == nullptr) return;
  const std::optional<common::WindowPlacement> placement = fullscreen_.WindowedPlacement(window_);
  std::lock_guard lock(mutex_);
  ever_opened_ = true;
  if (placement) seen_.placement = placement;
  seen_.fullscreen = fullscreen_.fullscreen();
  seen_.scale = painter_.scale_mode();
}

void SdlDisplay::DestroyWindow() {
  painter_.Detach();
  if (window_ != nullptr) sdl::DestroyWindowQuietly(window_);
  window_ = nullptr;
}

void SdlDisplay::Handle(const SDL_Event& event) {
  if (event.type == wake_event_) {
    wake_pending_ = false;
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      input_.Deliver(InputEvent::Quit());
      break;
    case SDL_SYSWMEVENT:
      // The window gone from under the program: SDL's part of it goes too
      // (SDL would go on sending wake-ups to it), and the program ends as if
      // it had been closed.
      if (sdl::DestroyedFromOutside(event, window_)) {
        std::fputs("palominka: the game's window was destroyed\n", stderr);
        DestroyWindow();
        input_.Deliver(InputEvent::Quit());
      }
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          input_.Deliver(InputEvent::Quit());
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.ReleaseButtons();
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          refresh_period_us_ = sdl::RefreshPeriodUs(window_);
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          redraw_ = true;
          NotePlacement();
          break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          visible_ = false;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
          visible_ = true;
          redraw_ = true;
          break;
        default:
          // Resized, moved: draw the picture again.
          redraw_ = true;
          break;
      }
      break;
    default:
      switch (input_.Handle(event)) {
        case sdl::WindowCommand::kToggleFullscreen:
          // Taken once the events at hand are handled: a toggle can hold the
          // thread for 100 ms, and a close request behind a burst of them must
          // not wait for each.
          if (window_ != nullptr) toggle_pending_ = !toggle_pending_;
          break;
        case sdl::WindowCommand::kScreenshot:
          if (window_ != nullptr && current_.number != 0)
            screenshot_title_.Save(window_, current_.screen.View(), NowUs());
          break;
        case sdl::WindowCommand::kNone:
          break;
      }
      break;
  }
}

// How long the thread may wait for events before a present falls due; -1
// for as long as nothing but an event can change what the window shows.
int SdlDisplay::WaitTimeoutMs() {
  // Once the X server is gone, no wake-up can reach the thread: it looks for
  // the program's close request now and then instead.
  constexpr int kLostConnectionMs = 100;
  if (sdl::X11ConnectionLost()) return kLostConnectionMs;
  if (window_ == nullptr || !visible_) return -1;
  const std::int64_t now = NowUs();
  std::int64_t due = -1;
  auto due_by = [&due](std::int64_t at) { due = due < 0 ? at : std::min(due, at); };
  if (screenshot_title_.restore_us() != 0) due_by(screenshot_title_.restore_us());
  bool picture_waiting = redraw_;
  {
    std::lock_guard lock(mutex_);
    picture_waiting = picture_waiting || pictures_ != presented_number_;
  }
  if (picture_waiting) due_by(std::max(now, last_present_us_ + refresh_period_us_));
  if (const int pads_ms = pads_.MsUntilRead(now / 1000); pads_ms >= 0)
    due_by(now + std::int64_t{pads_ms} * 1000);
  if (current_.screen.mode() == ScreenView::Mode::kText && current_.screen.Blinks())
    due_by(base::NextBlinkChangeMs(now / 1000) * 1000);
  if (due < 0) return -1;
  return static_cast<int>(std::max<std::int64_t>(0, (due - now + 999) / 1000));
}

void SdlDisplay::PresentIfDue() {
  {
    std::lock_guard lock(mutex_);
    // Only what changed is copied; the rest of the copy is as it was.
    if (pending_.number > current_.number) {
      current_.screen.Take(pending_.screen.View());
      pending_.screen.ClearChanged();
      current_.number = pending_.number;
      current_.shown_us = pending_.shown_us;
    }
  }
  // An unmapped or minimised window is drawn again once it shows.
  if (current_.number == 0 || !visible_) return;
  const std::int64_t now = NowUs();
  const bool blink_changed =
      current_.screen.Blinks() && base::BlinkPhaseAt(now / 1000) != presented_phase_;
  if (current_.number == presented_number_ && !redraw_ && !blink_changed) return;
  if (now < last_present_us_ + refresh_period_us_) return;
  Render();
}

void SdlDisplay::Render() {
  const std::int64_t now = NowUs();
  const ScreenView view = current_.screen.View();
  const bool graphics = view.mode == ScreenView::Mode::kGraphics;
  const std::uint32_t* picture = pixels_.data();
  int height = kFrameHeight;
  common::Region change;
  if (graphics) {
    change = base::Clip(view.changed, kFrameWidth, kFrameHeight);
    common::RenderGraphics(view.pixels, view.palette, pixels_.data(), kFrameWidth, change);
  } else {
    // The renderer adds the cells that the cursor and the blink phase change.
    height = common::kTextModeHeight;
    presented_phase_ = base::BlinkPhaseAt(now / 1000);
    picture = text_renderer_.Render(view, presented_phase_);
    change = text_renderer_.changed();
  }
  if (!painter_.Draw(picture, height, change, redraw_)) {
    // What the renderer drew of the blink phase is not on the screen.
    redraw_ = redraw_ || !graphics;
    return;
  }
  const std::int64_t presented = NowUs();
  current_.screen.ClearChanged();
  last_present_us_ = now;
  presented_number_ = current_.number;
  redraw_ = false;
  if (present_hook_)
    present_hook_({current_.number, current_.shown_us, now, presented, refresh_period_us_, change,
                   painter_.sent(), painter_.sent_whole()});
}

}  // namespace host
