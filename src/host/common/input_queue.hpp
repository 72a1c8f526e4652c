#pragma once
// The events the window has collected for the program, handed over at each
// pump. A change of the mouse buttons is kept back until the one before it has
// been seen for a few milliseconds, so that a click whose press and release
// arrive together is still sampled as a press. Keys and quit requests are not
// kept back. Not thread-safe: the display guards it.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "host/host.hpp"

namespace host::common {

// The shortest time a button state is shown to the program.
inline constexpr int kButtonHoldMs = 10;

class InputQueue {
 public:
  void Push(const InputEvent& event);
  // Moves the events that may be delivered at `now_ms` into `out`, in order.
  void Drain(std::int64_t now_ms, std::vector<InputEvent>& out);
  // When the next event may be delivered: `now_ms` or later, none when empty.
  std::optional<std::int64_t> NextDeliveryMs(std::int64_t now_ms) const;
  void Clear();

 private:
  std::deque<InputEvent> keys_;     // keys and quit requests
  std::deque<InputEvent> buttons_;  // button changes
  std::optional<std::int64_t> last_button_delivery_ms_;
};

}  // namespace host::common
