// The pad's buttons as the keys a DOS player had.

#include "host/common/pad_keys.hpp"

#include <gtest/gtest.h>

namespace {

using host::Key;
using host::common::PadButton;
using host::common::PadButtonKey;

TEST(PadButtonKey, GivesTheGamesKeysAndNothingElse) {
  struct Case {
    PadButton button;
    // Empty when the button must give no key at all, which is checked as strictly as a mapped one.
    std::optional<Key> key;
  };
  // Two pairs share a key: A and Start give Space, B and Back give Escape. Of the D-pad only up
  // and down give keys.
  const Case cases[] = {
      {PadButton::kA, Key::kSpace},
      {PadButton::kStart, Key::kSpace},
      {PadButton::kB, Key::kEscape},
      {PadButton::kBack, Key::kEscape},
      {PadButton::kDpadUp, Key::kUp},
      {PadButton::kDpadDown, Key::kDown},
      {PadButton::kY, Key::kF4},
      {PadButton::kX, std::nullopt},
      {PadButton::kGuide, std::nullopt},
      {PadButton::kLeftShoulder, std::nullopt},
      {PadButton::kRightShoulder, std::nullopt},
      {PadButton::kLeftStick, std::nullopt},
      {PadButton::kRightStick, std::nullopt},
      {PadButton::kDpadLeft, std::nullopt},
      {PadButton::kDpadRight, std::nullopt},
  };
  // A failure prints the button's number, since the loop itself does not tell which row was being
  // checked.
  for (const Case& c : cases)
    EXPECT_EQ(PadButtonKey(c.button), c.key) << static_cast<int>(c.button);
}

}  // namespace
