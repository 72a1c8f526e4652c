/*
 * Maps SDL events to input on one thread and hands it out on another. Handle turns keys, text and
 * button changes into events for Deliver, which queues each under the mutex, raises the pending
 * flag and sets the signal. Pump drains what is due and works out the flag afresh under the same
 * mutex, so an event delivered meanwhile is not lost.
 */
#include "host/sdl/window_input.hpp"

#include <SDL2/SDL.h>

#include "host/posix/posix_clock.hpp"
#include "host/sdl/sdl_keys.hpp"

namespace host::sdl {

WindowCommand WindowInput::Handle(const SDL_Event& event) {
  // SDL reports the text a key typed right after the key.
  const bool after_key_down = after_key_down_;
  after_key_down_ = event.type == SDL_KEYDOWN;
  switch (event.type) {
    case SDL_KEYDOWN: {
      const KeyDown key =
          MapKeyDown(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
      if (key.action == KeyDown::Action::kKey) Deliver(InputEvent::Press(key.key));
      // A repeated key still reaches the program above, but a held fullscreen or screenshot key
      // gives its command just once.
      if (event.key.repeat != 0) break;
      if (key.action == KeyDown::Action::kToggleFullscreen) return WindowCommand::kToggleFullscreen;
      if (key.action == KeyDown::Action::kScreenshot) return WindowCommand::kScreenshot;
      break;
    }
    case SDL_TEXTINPUT: {
      std::vector<char32_t> text;
      MapTextInput(event.text.text, text);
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
  return WindowCommand::kNone;
}

void WindowInput::Deliver(const InputEvent& event) {
  std::lock_guard lock(mutex_);
  queue_.Push(event);
  pending_ = true;
  signal_.Set();
}

void WindowInput::SetButton(std::uint8_t bit, bool down) {
  const auto buttons = static_cast<std::uint8_t>(down ? buttons_ | bit : buttons_ & ~bit);
  // A repeated press or release leaves the mask as it was and queues nothing.
  if (buttons == buttons_) return;
  buttons_ = buttons;
  Deliver(InputEvent::Buttons(buttons_));
}

void WindowInput::ReleaseButtons() {
  if (buttons_ == 0) return;
  buttons_ = 0;
  Deliver(InputEvent::Buttons(0));
}

void WindowInput::Pump(std::vector<InputEvent>& events) {
  if (!pending_.load(std::memory_order_acquire)) return;
  std::lock_guard lock(mutex_);
  const std::int64_t now_ms = MonotonicNowMs();
  queue_.Drain(now_ms, events);
  // The queue may hold back events that are not due yet. The flag then stays up although the
  // signal is reset, so a waiting caller needs MsUntilInput for its timeout.
  pending_ = queue_.NextDeliveryMs(now_ms).has_value();
  signal_.Reset();
}

int WindowInput::MsUntilInput() {
  std::lock_guard lock(mutex_);
  const std::int64_t now_ms = MonotonicNowMs();
  const auto next = queue_.NextDeliveryMs(now_ms);
  return next ? static_cast<int>(*next - now_ms) : -1;
}

void WindowInput::Clear() {
  std::lock_guard lock(mutex_);
  queue_.Clear();
  pending_ = false;
  signal_.Reset();
}

}  // namespace host::sdl
