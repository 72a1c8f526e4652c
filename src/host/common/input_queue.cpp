/*
 * Sorts incoming events into two queues: one for keys, their text and quit requests, and one for
 * button changes. Drain empties the first at once and releases the second at the pace of
 * kButtonHoldMs; NextDeliveryMs applies the same timing, so it tells when a Drain will have
 * something to give.
 */
#include "host/common/input_queue.hpp"

#include <algorithm>

namespace host::common {

void InputQueue::Push(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::kMouseButtons:
      if (buttons_.size() < kMaxWaitingButtonChanges) {
        buttons_.push_back(event);
      } else {
        buttons_.back() = event;
      }
      return;
    case Kind::kKey:
      dropping_key_text_ = waiting_keys_ >= kMaxWaitingKeys;
      if (dropping_key_text_) return;
      ++waiting_keys_;
      break;
    case Kind::kText:
      // Text of a key shares that key's fate: the 128th key fills the queue, yet its text still
      // gets in.
      if (event.text_of_key ? dropping_key_text_ : waiting_keys_ >= kMaxWaitingKeys) return;
      break;
    case Kind::kQuit:
      break;
  }
  keys_.push_back(event);
}

void InputQueue::Drain(std::int64_t now_ms, std::vector<InputEvent>& out) {
  for (const InputEvent& event : keys_) out.push_back(event);
  keys_.clear();
  waiting_keys_ = 0;
  // Delivery stamps now_ms, which ends the loop: a press and release queued together leave at 0
  // and 10 ms.
  while (!buttons_.empty() &&
         (!last_button_delivery_ms_ || now_ms >= *last_button_delivery_ms_ + kButtonHoldMs)) {
    out.push_back(buttons_.front());
    buttons_.pop_front();
    last_button_delivery_ms_ = now_ms;
  }
}

std::optional<std::int64_t> InputQueue::NextDeliveryMs(std::int64_t now_ms) const {
  if (!keys_.empty()) return now_ms;
  if (buttons_.empty()) return std::nullopt;
  if (!last_button_delivery_ms_) return now_ms;
  return std::max(now_ms, *last_button_delivery_ms_ + kButtonHoldMs);
}

void InputQueue::Clear() {
  keys_.clear();
  waiting_keys_ = 0;
  dropping_key_text_ = false;
  buttons_.clear();
}

}  // namespace host::common
