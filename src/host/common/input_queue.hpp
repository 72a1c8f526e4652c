#pragma once
// The events the window has collected for the program, handed over at each
// pump. A change of the mouse buttons is kept back until the one before it has
// been seen for a few milliseconds, so that a click whose press and release
// arrive together is still sampled as a press. Keys and quit requests are not
// kept back. Not thread-safe: the display guards it.
//
// The queue is bounded, as the PC's keyboard buffer was: keys that arrive while
// kMaxWaitingKeys are waiting are dropped (with the text they typed), and a
// button change beyond kMaxWaitingButtonChanges replaces the last one waiting,
// so the buttons still end as they are. A quit request is always kept.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "host/host.hpp"

namespace host::common {

// The shortest time a button state is shown to the program.
inline constexpr int kButtonHoldMs = 10;
// Far more than the program reads between two looks (the PC buffer holds 15).
inline constexpr std::size_t kMaxWaitingKeys = 128;
inline constexpr std::size_t kMaxWaitingButtonChanges = 64;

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
  std::size_t waiting_keys_ = 0;    // kKey events in keys_
  bool dropping_key_text_ = false;  // the last key was dropped: so is its text
};

}  // namespace host::common
