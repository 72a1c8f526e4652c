#include "host/sdl/sdl_display.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "base/cp437.hpp"
#include "host/common/input_queue.hpp"
#include "host/common/letterbox.hpp"
#include "host/common/screen_render.hpp"
#include "host/common/screenshot.hpp"
#include "host/common/sharp_scale.hpp"
#include "host/common/text_screen_renderer.hpp"
#include "host/posix/ending_signals.hpp"
#include "host/posix/posix_clock.hpp"
#include "host/posix/screenshot_files.hpp"
#include "host/posix/wake_signal.hpp"
#include "host/sdl/sdl_init.hpp"
#include "host/sdl/sdl_keys.hpp"
#include "host/sdl/window_icon.hpp"
#include "host/sdl/x11_connection.hpp"
#include "host/sdl/x11_window.hpp"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// Room left on the desktop for the window's title bar and frame when the
// default size is chosen.
constexpr int kDecorationAllowance = 48;
// How long the program waits for SDL to start or for the window to open
// before it goes on without them.
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr std::size_t kMaxPresentRecords = 4096;
// How long the title bar tells where a screenshot went.
constexpr std::int64_t kScreenshotTitleUs = 4'000'000;

std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
      .count();
}

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Until Configure says otherwise, PALOMINKA_SCALE or the default.
common::WindowState StateFromEnvironment() {
  common::WindowState state;
  state.scale = common::ScaleModeOfEnvironmentValue(std::getenv("PALOMINKA_SCALE"))
                    .value_or(common::kDefaultScaleMode);
  return state;
}

// A remembered place and size, on the screen as it is now: a size held to
// the usable area (and the window's least), a window whose top left would
// be off the usable area centred instead.
SDL_Rect RememberedPlace(const common::WindowPlacement& p, const SDL_Rect& usable) {
  SDL_Rect place{p.x, p.y,
                 std::clamp(p.width, kFrameWidth / 2, std::max(kFrameWidth / 2, usable.w)),
                 std::clamp(p.height, kFrameHeight / 2, std::max(kFrameHeight / 2, usable.h))};
  const bool on_screen =
      p.x >= usable.x && p.y >= usable.y && p.x < usable.x + usable.w && p.y < usable.y + usable.h;
  if (!on_screen) place.x = place.y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  return place;
}

// The installed icon's picture, for the window list and the title bar.
void SetIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
      kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

void SetTitle(SDL_Window* window, const std::string& utf8_title) {
  SDL_SetWindowTitle(window, utf8_title.c_str());
  sdl::WriteStringWindowName(window, utf8_title);
}

// How the picture reaches the screen. Normally it is scaled here, straight
// into the window's own buffer (MIT-SHM on X), and only the part that changed
// is sent: the picture changes a few times a second, often in one small place,
// and a GPU renderer would cost 60 to 100 MB and a dozen threads for that.
// When the window has more pixels than points (HiDPI), when its buffer is not
// 32-bit, or when SDL_RENDER_DRIVER names a renderer, an SDL renderer scales
// the picture instead (on the GPU when there is one).

bool UseWindowSurface(SDL_Window* window) {
  int width = 0, height = 0, pixel_width = 0, pixel_height = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_GetWindowSizeInPixels(window, &pixel_width, &pixel_height);
  const Uint32 format = SDL_GetWindowPixelFormat(window);
  return pixel_width <= width && pixel_height <= height && !EnvSet("SDL_RENDER_DRIVER") &&
         (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888);
}

// The latest picture the program handed over.
struct Picture {
  ScreenView::Mode mode = ScreenView::Mode::kText;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kFrameWidth * kFrameHeight);
  std::array<Rgb, 16> palette{};
  std::array<TextCell, kTextColumns * kTextRows> cells{};
  int cursor_column = 0;
  int cursor_row = 0;
  bool cursor_visible = false;
  std::uint64_t number = 0;  // 0: none yet
  std::int64_t shown_us = 0;

  ScreenView GraphicsView() const {
    ScreenView view;
    view.mode = ScreenView::Mode::kGraphics;
    view.pixels = pixels.data();
    view.palette = palette;
    return view;
  }
  ScreenView TextView() const {
    ScreenView view;
    view.mode = ScreenView::Mode::kText;
    view.cells = cells.data();
    view.cursor_column = cursor_column;
    view.cursor_row = cursor_row;
    view.cursor_visible = cursor_visible;
    return view;
  }
};

}  // namespace

class SdlDisplay::Impl {
 public:
  ~Impl() { Close(); }

  bool Available();
  bool Show(const ScreenView& screen);
  void Close();
  // Both are asked at every pump, dozens of times a millisecond while the
  // program polls: without input they touch nothing but an atomic flag.
  bool IsOpen() { return open_.load(std::memory_order_acquire); }
  void Pump(std::vector<InputEvent>& events) {
    if (!input_pending_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(mutex_);
    const std::int64_t now_ms = MonotonicNowMs();
    input_.Drain(now_ms, events);
    input_pending_ = input_.NextDeliveryMs(now_ms).has_value();
    input_signal_.Reset();
  }
  int InputFd() const { return input_signal_.fd(); }
  int MsUntilInput() {
    std::lock_guard lock(mutex_);
    const std::int64_t now_ms = MonotonicNowMs();
    const auto next = input_.NextDeliveryMs(now_ms);
    return next ? static_cast<int>(*next - now_ms) : -1;
  }
  std::vector<PresentRecord> TakePresentRecords() {
    std::lock_guard lock(mutex_);
    std::vector<PresentRecord> taken;
    const std::uint64_t oldest = records_written_ > records_.size()
                                     ? std::max(records_taken_, records_written_ - records_.size())
                                     : records_taken_;
    for (std::uint64_t i = oldest; i < records_written_; ++i)
      taken.push_back(records_[i % records_.size()]);
    records_taken_ = records_written_;
    return taken;
  }
  int RefreshHz() { return static_cast<int>(1000000 / refresh_period_us_); }
  void Configure(const common::WindowState& state) {
    std::lock_guard lock(mutex_);
    requested_ = state;
    state_seen_ = state;
    state_seen_.placement.reset();
  }
  common::WindowState CurrentState() {
    std::lock_guard lock(mutex_);
    return state_seen_;
  }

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

  // --- the window's thread ---
  void Run();
  bool StartVideo();
  bool OpenWindow();
  void DestroyWindow();
  void Handle(const SDL_Event& event);
  bool WaitWhile(std::unique_lock<std::mutex>& lock, State state);
  void ToggleFullscreen();
  void Deliver(const InputEvent& event);
  void SetButton(std::uint8_t bit, bool down);
  int WaitTimeoutMs();
  void PresentIfDue();
  void Render();
  bool DrawOnSurface(const std::uint32_t* picture, int height,
                     std::optional<common::Region> known_change);
  bool DrawWithRenderer(const std::uint32_t* picture, int height);
  void Wake();
  void NotePlacement();
  void SaveScreenshot();
  void RestoreTitle();

  // Shared between the program's thread and the window's, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;  // state changes for the program
  State state_ = State::kUnknown;
  bool close_requested_ = false;
  Picture pending_;
  std::uint64_t pictures_ = 0;
  common::InputQueue input_;
  std::atomic<bool> input_pending_{false};  // input_ holds an event
  WakeSignal input_signal_;                 // set by new input, reset by Pump
  std::atomic<bool> open_{false};           // state_ is kOpen
  // The latest presents, for measuring: a fixed ring, so that drawing never
  // allocates for it.
  std::array<PresentRecord, kMaxPresentRecords> records_{};
  std::uint64_t records_written_ = 0;
  std::uint64_t records_taken_ = 0;
  std::thread thread_;
  std::atomic<Uint32> wake_event_{0};
  // What Configure asked for, and the window as the window's thread saw it.
  common::WindowState requested_ = StateFromEnvironment();
  common::WindowState state_seen_ = StateFromEnvironment();
  std::atomic<bool> wake_pending_{false};

  // The window's thread only.
  SDL_Window* window_ = nullptr;
  bool use_surface_ = false;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* graphics_texture_ = nullptr;
  SDL_Texture* text_texture_ = nullptr;
  // The picture as 32-bit pixels (640 x 480, or 640 x 400 in text mode), and
  // the one the window shows now.
  std::vector<std::uint32_t> pixels_ = std::vector<std::uint32_t>(kFrameWidth * kFrameHeight);
  std::vector<std::uint32_t> shown_ = std::vector<std::uint32_t>(kFrameWidth * kFrameHeight);
  int shown_height_ = 0;  // 0: the window shows nothing of it
  common::TextScreenRenderer text_renderer_;
  common::Region shown_box_;
  Picture current_;
  std::uint64_t presented_number_ = 0;
  common::BlinkPhase presented_phase_;
  bool redraw_ = false;  // the window needs drawing again (exposed, resized)
  std::int64_t last_present_us_ = 0;
  std::atomic<std::int64_t> refresh_period_us_{1000000 / 60};
  std::uint8_t buttons_ = 0;
  common::ScaleMode scaling_ = common::kDefaultScaleMode;
  bool fullscreen_ = false;
  // An odd number of fullscreen toggles came in the events just handled.
  bool toggle_pending_ = false;
  // Fullscreen made by covering the screen with the window, where no window
  // manager would act on the request; the window's place to go back to.
  bool covering_screen_ = false;
  SDL_Rect windowed_{};
  bool after_key_down_ = false;  // the last event handled was a key going down
  // The window's own title while the title bar tells of a screenshot, and
  // when it comes back (0: it shows the window's own).
  std::string own_title_;
  std::int64_t title_restore_us_ = 0;
};

bool SdlDisplay::Impl::Available() {
  std::unique_lock lock(mutex_);
  if (state_ == State::kUnknown) {
    // Without a display server SDL would try the console's own drivers, which
    // are no window; with one that SDL cannot use, the start fails below.
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
      state_ = State::kUnavailable;
      return false;
    }
    state_ = State::kStarting;
    thread_ = std::thread(&Impl::Run, this);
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
bool SdlDisplay::Impl::WaitWhile(std::unique_lock<std::mutex>& lock, State state) {
  constexpr auto kSlice = std::chrono::milliseconds(5);
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (state_ == state) {
    if (EndingSignalCame() || std::chrono::steady_clock::now() >= deadline) return false;
    changed_.wait_for(lock, kSlice, [this, state] { return state_ != state; });
  }
  return true;
}

bool SdlDisplay::Impl::Show(const ScreenView& screen) {
  if (!Available()) return false;
  std::unique_lock lock(mutex_);
  if (!Usable(state_)) return false;
  Picture& p = pending_;
  p.mode = screen.mode;
  if (screen.mode == ScreenView::Mode::kGraphics) {
    std::memcpy(p.pixels.data(), screen.pixels, p.pixels.size());
    p.palette = screen.palette;
  } else {
    std::copy(screen.cells, screen.cells + p.cells.size(), p.cells.begin());
    p.cursor_column = screen.cursor_column;
    p.cursor_row = screen.cursor_row;
    p.cursor_visible = screen.cursor_visible;
  }
  p.number = ++pictures_;
  p.shown_us = NowUs();
  if (state_ == State::kReady) {
    state_ = State::kOpening;
    Wake();
    WaitWhile(lock, State::kOpening);
  } else {
    Wake();
  }
  return state_ == State::kOpen;
}

void SdlDisplay::Impl::Close() {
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
  input_pending_ = false;
  input_signal_.Reset();
}

// Wakes the window's thread from its wait for events (mutex_ held).
void SdlDisplay::Impl::Wake() {
  // SDL wakes its thread through the X server, which may be gone.
  if (sdl::X11ConnectionLost()) return;
  const Uint32 type = wake_event_;
  if (type == 0 || wake_pending_.exchange(true)) return;
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

// ---------------------------------------------------------------------------
// The window's thread.

void SdlDisplay::Impl::Run() {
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
    if (SDL_WaitEventTimeout(&event, WaitTimeoutMs())) {
      Handle(event);
      while (SDL_PollEvent(&event)) Handle(event);
    }
    if (toggle_pending_) {
      toggle_pending_ = false;
      if (window_ != nullptr) ToggleFullscreen();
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
      RestoreTitle();
      PresentIfDue();
    }
  }
  open_ = false;
  DestroyWindow();
  sdl::ReleaseSdl(SDL_INIT_VIDEO);
}

bool SdlDisplay::Impl::StartVideo() {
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
  return true;
}

bool SdlDisplay::Impl::OpenWindow() {
  SDL_Rect desktop{0, 0, kFrameWidth, kFrameHeight};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) desktop = {0, 0, mode.w, mode.h};
  }
  const int scale = common::WholeScaleThatFits(desktop.w, desktop.h - kDecorationAllowance);
  common::WindowState requested;
  {
    std::lock_guard lock(mutex_);
    requested = requested_;
  }
  scaling_ = requested.scale;
  SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                 kFrameWidth * scale, kFrameHeight * scale};
  if (requested.placement) place = RememberedPlace(*requested.placement, desktop);
  window_ = SDL_CreateWindow("Palominka", place.x, place.y, place.w, place.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return false;
  sdl::WriteStringWindowName(window_, "Palominka");
  SetIcon(window_);
  use_surface_ = UseWindowSurface(window_);
  if (!use_surface_) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr) {
      graphics_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
      text_texture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                            common::kTextModeWidth, common::kTextModeHeight);
    }
    if (graphics_texture_ == nullptr || text_texture_ == nullptr) {
      DestroyWindow();
      return false;
    }
    SDL_SetTextureScaleMode(graphics_texture_, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(text_texture_, SDL_ScaleModeNearest);
  }
  SDL_SetWindowMinimumSize(window_, kFrameWidth / 2, kFrameHeight / 2);
  // The game never shows a pointer.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    refresh_period_us_ = 1000000 / mode.refresh_rate;
  redraw_ = true;
  NotePlacement();
  if (requested.fullscreen) ToggleFullscreen();
  return true;
}

// The window's place and size while it is a window, and whether it is
// fullscreen, for the next run.
void SdlDisplay::Impl::NotePlacement() {
  if (window_ == nullptr) return;
  common::WindowState seen;
  {
    std::lock_guard lock(mutex_);
    seen = state_seen_;
  }
  seen.fullscreen = fullscreen_;
  seen.scale = scaling_;
  const bool desktop_fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!fullscreen_ && !covering_screen_ && !desktop_fullscreen) {
    common::WindowPlacement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    seen.placement = p;
  }
  std::lock_guard lock(mutex_);
  state_seen_ = seen;
}

void SdlDisplay::Impl::DestroyWindow() {
  if (graphics_texture_ != nullptr) SDL_DestroyTexture(graphics_texture_);
  if (text_texture_ != nullptr) SDL_DestroyTexture(text_texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) sdl::DestroyWindowQuietly(window_);
  graphics_texture_ = text_texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlDisplay::Impl::Deliver(const InputEvent& event) {
  std::lock_guard lock(mutex_);
  input_.Push(event);
  input_pending_ = true;
  input_signal_.Set();
}

void SdlDisplay::Impl::SetButton(std::uint8_t bit, bool down) {
  const auto buttons = static_cast<std::uint8_t>(down ? buttons_ | bit : buttons_ & ~bit);
  if (buttons == buttons_) return;
  buttons_ = buttons;
  Deliver(InputEvent::Buttons(buttons_));
}

void SdlDisplay::Impl::Handle(const SDL_Event& event) {
  if (event.type == wake_event_) {
    wake_pending_ = false;
    return;
  }
  // SDL reports the text a key typed right after the key.
  const bool after_key_down = after_key_down_;
  after_key_down_ = event.type == SDL_KEYDOWN;
  switch (event.type) {
    case SDL_QUIT:
      Deliver(InputEvent::Quit());
      break;
    case SDL_SYSWMEVENT:
      // The window gone from under the program: SDL's part of it goes too
      // (SDL would go on sending wake-ups to it), and the program ends as if
      // it had been closed.
      if (sdl::DestroyedFromOutside(event, window_)) {
        std::fputs("palominka: the game's window was destroyed\n", stderr);
        DestroyWindow();
        Deliver(InputEvent::Quit());
      }
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Deliver(InputEvent::Quit());
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A button let go of elsewhere must not stay held.
          if (buttons_ != 0) {
            buttons_ = 0;
            Deliver(InputEvent::Buttons(0));
          }
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
          SDL_DisplayMode mode;
          if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
            refresh_period_us_ = 1000000 / mode.refresh_rate;
          redraw_ = true;
          break;
        }
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          redraw_ = true;
          NotePlacement();
          break;
        default:
          // Exposed, resized, restored, shown: draw the picture again.
          redraw_ = true;
          break;
      }
      break;
    case SDL_KEYDOWN: {
      const sdl::KeyDown key =
          sdl::MapKeyDown(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
      switch (key.action) {
        case sdl::KeyDown::Action::kKey:
          Deliver(InputEvent::Press(key.key));
          break;
        case sdl::KeyDown::Action::kToggleFullscreen:
          // Taken once the events at hand are handled: a toggle can hold the
          // thread for 100 ms, and a close request behind a burst of them must
          // not wait for each.
          if (event.key.repeat == 0 && window_ != nullptr) toggle_pending_ = !toggle_pending_;
          break;
        case sdl::KeyDown::Action::kScreenshot:
          if (event.key.repeat == 0) SaveScreenshot();
          break;
        case sdl::KeyDown::Action::kNone:
          break;
      }
      break;
    }
    case SDL_TEXTINPUT: {
      std::vector<char32_t> text;
      sdl::MapTextInput(event.text.text, text);
      for (std::size_t i = 0; i < text.size(); ++i)
        Deliver(InputEvent::Text(text[i], after_key_down && i == 0));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          SetButton(kLeftButton, down);
          break;
        case SDL_BUTTON_RIGHT:
          SetButton(kRightButton, down);
          break;
        case SDL_BUTTON_MIDDLE:
          SetButton(kMiddleButton, down);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void SdlDisplay::Impl::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  redraw_ = true;
  if (fullscreen_ && !sdl::FullscreenRequestsHonoured(window_)) {
    // SDL would take the window for the screen's size while it stays as it
    // is: the window covers the screen itself instead.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) {
      fullscreen_ = false;
      return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    covering_screen_ = true;
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
  } else if (covering_screen_) {
    covering_screen_ = false;
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  } else {
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  NotePlacement();
}

// Saves the picture the window shows as the next numbered PNG of the
// screenshot folder, and tells where it went on standard error and, for a
// few seconds, in the title bar.
void SdlDisplay::Impl::SaveScreenshot() {
  if (window_ == nullptr || current_.number == 0) return;
  const std::string png = common::ScreenshotPng(
      current_.mode == ScreenView::Mode::kGraphics ? current_.GraphicsView() : current_.TextView());
  std::string note;
  const SavedScreenshot saved = host::SaveScreenshot(ScreenshotFolder(&note), png);
  // The paths come from the environment and user-dirs.dirs: shown, never obeyed.
  if (!note.empty()) std::fprintf(stderr, "palominka: %s\n", base::PrintableUtf8(note).c_str());
  const std::string shown_path = base::PrintableUtf8(saved.path);
  std::string title;
  if (saved.saved) {
    std::fprintf(stderr, "palominka: screenshot saved as %s\n", shown_path.c_str());
    title = "screenshot saved as " + saved.path.substr(saved.path.rfind('/') + 1);
  } else {
    std::fprintf(stderr, "palominka: no screenshot saved in %s: %s\n", shown_path.c_str(),
                 saved.error.c_str());
    title = "no screenshot saved: " + saved.error;
  }
  if (title_restore_us_ == 0) own_title_ = SDL_GetWindowTitle(window_);
  SetTitle(window_, own_title_ + " - " + title);
  title_restore_us_ = NowUs() + kScreenshotTitleUs;
}

void SdlDisplay::Impl::RestoreTitle() {
  if (title_restore_us_ == 0 || NowUs() < title_restore_us_) return;
  SetTitle(window_, own_title_);
  title_restore_us_ = 0;
}

// How long the thread may wait for events before a present falls due.
int SdlDisplay::Impl::WaitTimeoutMs() {
  constexpr int kIdleMs = 1000;
  if (window_ == nullptr) return kIdleMs;
  const std::int64_t now = NowUs();
  std::int64_t due = now + kIdleMs * 1000;
  if (title_restore_us_ != 0) due = std::min(due, title_restore_us_);
  bool picture_waiting = redraw_;
  {
    std::lock_guard lock(mutex_);
    picture_waiting = picture_waiting || pictures_ != presented_number_;
  }
  if (picture_waiting) due = std::max(now, last_present_us_ + refresh_period_us_);
  if (current_.mode == ScreenView::Mode::kText && current_.number != 0 &&
      common::TextScreenBlinks(current_.TextView()))
    due = std::min(due, common::NextBlinkChangeMs(now / 1000) * 1000);
  return static_cast<int>(std::max<std::int64_t>(0, (due - now + 999) / 1000));
}

void SdlDisplay::Impl::PresentIfDue() {
  {
    std::lock_guard lock(mutex_);
    if (pending_.number > current_.number) std::swap(pending_, current_);
  }
  if (current_.number == 0) return;
  const std::int64_t now = NowUs();
  const bool blinking =
      current_.mode == ScreenView::Mode::kText && common::TextScreenBlinks(current_.TextView());
  const bool blink_changed = blinking && common::BlinkPhaseAt(now / 1000) != presented_phase_;
  if (current_.number == presented_number_ && !redraw_ && !blink_changed) return;
  if (now < last_present_us_ + refresh_period_us_) return;
  Render();
}

void SdlDisplay::Impl::Render() {
  const std::int64_t now = NowUs();
  int height = kFrameHeight;
  const std::uint32_t* picture = pixels_.data();
  std::optional<common::Region> known_change;
  if (current_.mode == ScreenView::Mode::kGraphics) {
    common::RenderGraphics(current_.pixels.data(), current_.palette, pixels_.data(), kFrameWidth);
  } else {
    // Text is drawn again only where it changed, and that tells the region to send.
    height = common::kTextModeHeight;
    presented_phase_ = common::BlinkPhaseAt(now / 1000);
    picture = text_renderer_.Render(current_.TextView(), presented_phase_);
    known_change = text_renderer_.changed();
  }
  if (!(use_surface_ ? DrawOnSurface(picture, height, known_change)
                     : DrawWithRenderer(picture, height))) {
    redraw_ = redraw_ || known_change.has_value();  // the change is not on the screen
    return;
  }
  const std::int64_t presented = NowUs();
  if (!known_change) std::swap(pixels_, shown_);  // the graphics to compare the next with
  shown_height_ = height;
  last_present_us_ = now;
  presented_number_ = current_.number;
  redraw_ = false;
  std::lock_guard lock(mutex_);
  records_[records_written_++ % records_.size()] = {current_.number, current_.shown_us, now,
                                                    presented};
}

// Scales what changed straight into the window's buffer and sends only that.
bool SdlDisplay::Impl::DrawOnSurface(const std::uint32_t* picture, int height,
                                     std::optional<common::Region> known_change) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  const common::Rect fit = common::PictureBox(surface->w, surface->h, scaling_);
  const common::Region box{fit.x, fit.y, fit.w, fit.h};
  const bool whole = redraw_ || height != shown_height_ || box != shown_box_;
  const common::Region changed =
      whole          ? common::Region{0, 0, kFrameWidth, height}
      : known_change ? *known_change
                     : common::ChangedRegion(picture, shown_.data(), kFrameWidth, height);
  if (changed.empty()) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
  const common::Region drawn = common::ScaleInMode(scaling_, picture, kFrameWidth, height, changed,
                                                   pixels, surface->pitch / 4, box);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  shown_box_ = box;
  if (whole) return SDL_UpdateWindowSurface(window_) == 0;
  const SDL_Rect rect{drawn.x, drawn.y, drawn.w, drawn.h};
  return drawn.empty() || SDL_UpdateWindowSurfaceRects(window_, &rect, 1) == 0;
}

// Uploads the picture and lets the renderer scale it.
bool SdlDisplay::Impl::DrawWithRenderer(const std::uint32_t* picture, int height) {
  SDL_Texture* texture = height == kFrameHeight ? graphics_texture_ : text_texture_;
  if (SDL_UpdateTexture(texture, nullptr, picture, kFrameWidth * 4) != 0) return false;
  int width = 0, output_height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &output_height);
  const common::Rect box = common::PictureBox(width, output_height, scaling_);
  const SDL_Rect target{box.x, box.y, box.w, box.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture, nullptr, &target);
  SDL_RenderPresent(renderer_);
  return true;
}

// ---------------------------------------------------------------------------

SdlDisplay::SdlDisplay() : impl_(std::make_unique<Impl>()) {}
SdlDisplay::~SdlDisplay() = default;

bool SdlDisplay::Available() {
  return impl_->Available();
}
bool SdlDisplay::Show(const ScreenView& screen) {
  return impl_->Show(screen);
}
void SdlDisplay::Close() {
  impl_->Close();
}
bool SdlDisplay::IsOpen() {
  return impl_->IsOpen();
}
void SdlDisplay::Pump(std::vector<InputEvent>& events) {
  impl_->Pump(events);
}
int SdlDisplay::InputFd() {
  return impl_->InputFd();
}
int SdlDisplay::MsUntilInput() {
  return impl_->MsUntilInput();
}
std::vector<SdlDisplay::PresentRecord> SdlDisplay::TakePresentRecords() {
  return impl_->TakePresentRecords();
}
int SdlDisplay::RefreshHz() {
  return impl_->RefreshHz();
}
void SdlDisplay::Configure(const common::WindowState& state) {
  impl_->Configure(state);
}
common::WindowState SdlDisplay::CurrentState() {
  return impl_->CurrentState();
}

}  // namespace host
