#pragma once
// A gamepad's buttons as the keys of a DOS player's keyboard: the pad sends
// exactly the keystrokes these keys give. No SDL here; the window and the
// browser page each name their pad's buttons in these terms.

#include <optional>
#include <vector>

#include "host/host.hpp"

namespace host::common {

// The buttons of a standard pad, by place (the face buttons as on an Xbox pad:
// A at the bottom, B on the right, X on the left, Y at the top).
enum class PadButton {
  kA,
  kB,
  kX,
  kY,
  kBack,
  kStart,
  kGuide,
  kLeftShoulder,
  kRightShoulder,
  kLeftStick,
  kRightStick,
  kDpadUp,
  kDpadDown,
  kDpadLeft,
  kDpadRight,
};

// A or Start: space (start, stop, play again); B or Back: Escape (leave,
// decline); the D-pad's Up and Down: the arrows (the reels' speed); Y: F4
// (sound on or off). Nothing for the other buttons.
std::optional<Key> PadButtonKey(PadButton button);

// The input events a keyboard gives for `key` going down, which a pad's
// button gives too: the key, and for the space bar the space it types, since
// the program takes a typed character from its text.
std::vector<InputEvent> KeyboardPressEvents(Key key);

}  // namespace host::common
