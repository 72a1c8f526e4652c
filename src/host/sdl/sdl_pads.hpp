#pragma once
// Gamepads through SDL's game controller API, any pad SDL knows, plugged in
// and out at any time. SDL's own controller events are switched off: with
// them on, SDL's wait for events polls every millisecond while a pad is
// there. The window's thread reads the pads instead, a hundred times a
// second while one is connected; while none is, it looks for a new one
// whenever it wakes for anything else, so that a game without a pad keeps
// its waits free of timers.

#include <cstdint>
#include <vector>

#include "host/host.hpp"

typedef struct _SDL_GameController SDL_GameController;

namespace host::sdl {

class Gamepads {
 public:
  // How often the pads are read while one is connected.
  static constexpr int kReadEveryMs = 10;

  Gamepads() = default;
  ~Gamepads() { Stop(); }
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's game controller part (on the window's thread); false when
  // SDL cannot, and then there are no pads.
  bool Start();
  void Stop();
  // Opens pads plugged in, closes pads taken out, and appends the keys of
  // the buttons that went down since the last call. `now_ms` is the
  // monotonic time; the pads are read no more often than the rule above.
  void Read(std::int64_t now_ms, std::vector<Key>& pressed);
  // Milliseconds until the pads are to be read (-1: no pad, no timer).
  int MsUntilRead(std::int64_t now_ms) const;
  bool connected() const { return !pads_.empty(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    std::int32_t instance = -1;
    std::uint32_t held = 0;  // a bit per SDL_GameControllerButton
  };
  void OpenNewPads();

  bool started_ = false;
  std::vector<Pad> pads_;
  std::int64_t next_read_ms_ = 0;
};

}  // namespace host::sdl
