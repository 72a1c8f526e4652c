/*
 * Maps pad buttons to keys and expands a key into the events a keyboard would give, so that pad
 * input can take the same path as typed input.
 */
#include "host/common/pad_keys.hpp"

namespace host::common {

std::optional<Key> PadButtonKey(PadButton button) {
  switch (button) {
    case PadButton::kA:
    case PadButton::kStart:
      return Key::kSpace;
    case PadButton::kB:
    case PadButton::kBack:
      return Key::kEscape;
    case PadButton::kDpadUp:
      return Key::kUp;
    case PadButton::kDpadDown:
      return Key::kDown;
    case PadButton::kY:
      return Key::kF4;
    default:
      return std::nullopt;
  }
}

std::vector<InputEvent> KeyboardPressEvents(Key key) {
  std::vector<InputEvent> events{InputEvent::Press(key)};
  // The text is marked as belonging to the key and follows it, the order InputQueue relies on.
  if (key == Key::kSpace) events.push_back(InputEvent::Text(U' ', true));
  return events;
}

}  // namespace host::common
