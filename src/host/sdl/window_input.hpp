#pragma once
// The window's keys, typed text and mouse buttons on their way to the program:
// the window's thread turns SDL's events into the program's input and queues
// them; the program's thread takes them at its pumps. A new event makes fd()
// readable until the next Pump.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "host/common/input_queue.hpp"
#include "host/posix/wake_signal.hpp"

union SDL_Event;

namespace host::sdl {

// A key the window keeps for itself.
enum class WindowCommand { kNone, kToggleFullscreen, kScreenshot };

class WindowInput {
 public:
  // --- the window's thread ---
  // Queues what a key, text or mouse event means to the program. A key that
  // the window keeps for itself comes back as its command, once per press.
  WindowCommand Handle(const SDL_Event& event);
  void Deliver(const InputEvent& event);
  // A button let go of elsewhere (the window lost the focus) must not stay held.
  void ReleaseButtons();

  // --- the program's thread ---
  // Asked at every pump, dozens of times a millisecond while the program
  // polls: without input it touches nothing but an atomic flag.
  void Pump(std::vector<InputEvent>& events);
  int fd() const { return signal_.fd(); }
  // Milliseconds until queued input may be pumped: 0 now, -1 when none waits.
  int MsUntilInput();
  void Clear();

 private:
  void SetButton(std::uint8_t bit, bool down);

  std::mutex mutex_;
  common::InputQueue queue_;
  std::atomic<bool> pending_{false};  // queue_ holds an event
  WakeSignal signal_;                 // set by new input, reset by Pump
  // The window's thread only.
  std::uint8_t buttons_ = 0;
  bool after_key_down_ = false;  // the last event handled was a key going down
};

}  // namespace host::sdl
