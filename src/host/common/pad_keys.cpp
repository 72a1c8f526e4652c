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

}  // namespace host::common
