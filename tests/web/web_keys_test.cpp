// The browser's keys as the host's key events: which key (by the layout's
// letters), the text it typed, and which keys the page takes from the browser
// (space, arrows and F4 must never scroll or reach the browser; its own
// shortcuts must keep working).

#include "host/web/web_keys.hpp"

#include <gtest/gtest.h>

namespace {

using host::Key;
using host::web::MapPageKey;
using host::web::PageKey;
namespace modifier = host::modifier;
using Action = PageKey::Action;

struct Case {
  const char* code;
  const char* key;
  std::uint8_t modifiers;
  PageKey expected;
};

PageKey Pressed(Key k, std::uint8_t modifiers = 0, char32_t text = 0, bool browser_keeps = false) {
  return {Action::kKey, {k, modifiers, false}, text, browser_keeps};
}

TEST(WebKeys, MapsBrowserKeysOntoTheHostsKeys) {
  constexpr std::uint8_t kShift = modifier::kShift;
  constexpr std::uint8_t kCtrl = modifier::kCtrl;
  constexpr std::uint8_t kAlt = modifier::kAlt;
  const Case cases[] = {
      {"Space", " ", 0, Pressed(Key::kSpace, 0, U' ')},
      {"KeyA", "a", 0, Pressed(Key::kA, 0, U'a')},
      {"KeyA", "A", kShift, Pressed(Key::kA, kShift, U'A')},
      // A French layout: the key at Q's place is labelled A.
      {"KeyQ", "a", 0, Pressed(Key::kA, 0, U'a')},
      // A layout without Latin letters: the key is named by its place.
      {"KeyD", "\xD0\xB2", 0, Pressed(Key::kD, 0, U'\u0432')},
      {"Digit2", "@", kShift, Pressed(Key::k2, kShift, U'@')},
      {"Digit2", "\xC4\x9B", 0, Pressed(Key::k2, 0, U'\u011B')},  // Czech e caron
      {"Escape", "Escape", 0, Pressed(Key::kEscape)},
      {"Enter", "Enter", 0, Pressed(Key::kEnter)},
      {"NumpadEnter", "Enter", 0, Pressed(Key::kKeypadEnter)},
      {"Backspace", "Backspace", 0, Pressed(Key::kBackspace)},
      {"Tab", "Tab", kShift, Pressed(Key::kTab, kShift)},
      {"F4", "F4", 0, Pressed(Key::kF4)},
      {"F10", "F10", kAlt, Pressed(Key::kF10, kAlt)},
      {"ArrowUp", "ArrowUp", 0, Pressed(Key::kUp)},
      {"ArrowDown", "ArrowDown", 0, Pressed(Key::kDown)},
      {"PageDown", "PageDown", 0, Pressed(Key::kPageDown)},
      {"Numpad8", "ArrowUp", 0, Pressed(Key::kKeypad8)},
      {"Numpad8", "8", modifier::kNumLock, Pressed(Key::kKeypad8, modifier::kNumLock, U'8')},
      {"NumpadAdd", "+", 0, Pressed(Key::kKeypadPlus, 0, U'+')},
      {"Pause", "Pause", kCtrl, Pressed(Key::kPause, kCtrl, 0, true)},
      // With Ctrl or Alt a key types nothing: its keystroke is the table's.
      {"KeyX", "x", kAlt, Pressed(Key::kX, kAlt)},
      // AltGr types the layout's third characters.
      {"KeyQ", "@", modifier::kAltGr, Pressed(Key::kQ, modifier::kAltGr, U'@')},
      // The browser keeps its shortcuts, and the program sees the key too.
      {"KeyW", "w", kCtrl, Pressed(Key::kW, kCtrl, 0, true)},
      {"KeyC", "c", kCtrl, Pressed(Key::kC, kCtrl, 0, true)},
      {"F5", "F5", 0, Pressed(Key::kF5, 0, 0, true)},
      {"F12", "F12", 0, {Action::kNone, {}, 0, true}},
      {"F11", "F11", 0, {Action::kToggleFullscreen, {}, 0, false}},
      {"Enter", "Enter", kAlt, {Action::kToggleFullscreen, {}, 0, false}},
      // Keys the program has no use for, and lone modifiers.
      {"ShiftLeft", "Shift", kShift, {}},
      {"ControlLeft", "Control", kCtrl, {Action::kNone, {}, 0, true}},
      {"Unidentified", "Dead", 0, {}},
      {"", "", 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapPageKey(c.code, c.key, c.modifiers), c.expected)
        << "code " << c.code << ", key " << c.key << ", modifiers " << int{c.modifiers};
}

TEST(WebKeys, ARepeatIsReportedAsOne) {
  EXPECT_TRUE(MapPageKey("ArrowUp", "ArrowUp", 0, true).key.repeat);
  EXPECT_FALSE(MapPageKey("ArrowUp", "ArrowUp", 0, false).key.repeat);
}

// Every button of the pad map gives what its keyboard key gives; the buttons
// outside the map, the triggers and indices past the layout give nothing.
TEST(WebKeys, PadButtonsPressTheKeyboardsKeys) {
  using host::web::MapPadButton;
  const struct {
    int index;
    const char* code;
    const char* key;
  } pressed[] = {
      {0, "Space", " "},                                                            // A
      {9, "Space", " "},                                                            // Start
      {1, "Escape", "Escape"},                                                      // B
      {8, "Escape", "Escape"},                                                      // Back
      {12, "ArrowUp", "ArrowUp"}, {13, "ArrowDown", "ArrowDown"}, {3, "F4", "F4"},  // Y
  };
  for (const auto& c : pressed) {
    EXPECT_EQ(MapPadButton(c.index), MapPageKey(c.code, c.key, 0)) << "button " << c.index;
  }
  for (int index : {-1, 2, 4, 5, 6, 7, 10, 11, 14, 15, 16, 17, 99}) {
    EXPECT_EQ(MapPadButton(index).action, Action::kNone) << "button " << index;
  }
}

}  // namespace
