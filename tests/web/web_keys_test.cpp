// The browser's keys as PC keystrokes: what the program gets, and which keys
// the page takes from the browser (space, arrows and F4 must never scroll or
// reach the browser; its own shortcuts must keep working).

#include "host/web/web_keys.hpp"

#include <gtest/gtest.h>

namespace {

using host::KeyStroke;
using host::web::MapPageKey;
using host::web::PageKey;
namespace modifier = host::web::modifier;
using Action = PageKey::Action;

struct Case {
  const char* code;
  const char* key;
  int modifiers;
  PageKey expected;
};

PageKey Stroke(KeyStroke k, bool browser_keeps = false) {
  return {Action::kKey, k, browser_keeps};
}

TEST(WebKeys, MapsBrowserKeysOntoThePcKeyboard) {
  const Case cases[] = {
      {"Space", " ", 0, Stroke(KeyStroke::Char(' '))},
      {"KeyA", "a", 0, Stroke(KeyStroke::Char('a'))},
      {"KeyA", "A", modifier::kShift, Stroke(KeyStroke::Char('A'))},
      {"Digit2", "@", modifier::kShift, Stroke(KeyStroke::Char('@'))},
      {"Escape", "Escape", 0, Stroke(KeyStroke::Char(27))},
      {"Enter", "Enter", 0, Stroke(KeyStroke::Char(13))},
      {"NumpadEnter", "Enter", 0, Stroke(KeyStroke::Char(13))},
      {"Backspace", "Backspace", 0, Stroke(KeyStroke::Char(8))},
      {"Tab", "Tab", 0, Stroke(KeyStroke::Char(9))},
      {"Tab", "Tab", modifier::kShift, Stroke(KeyStroke::Extended(15))},
      {"F4", "F4", 0, Stroke(KeyStroke::Extended(62))},
      {"F1", "F1", modifier::kShift, Stroke(KeyStroke::Extended(84))},
      {"F10", "F10", modifier::kAlt, Stroke(KeyStroke::Extended(113))},
      {"ArrowUp", "ArrowUp", 0, Stroke(KeyStroke::Extended(72))},
      {"ArrowDown", "ArrowDown", 0, Stroke(KeyStroke::Extended(80))},
      // The keypad with Num Lock off names the arrow in `key`.
      {"Numpad8", "ArrowUp", 0, Stroke(KeyStroke::Extended(72))},
      {"Numpad8", "8", 0, Stroke(KeyStroke::Char('8'))},
      {"PageDown", "PageDown", 0, Stroke(KeyStroke::Extended(81))},
      {"Home", "Home", modifier::kCtrl, Stroke(KeyStroke::Extended(119))},
      // Characters beyond ASCII come as their code page 437 code.
      {"Semicolon", "\xC3\xA9", 0, Stroke(KeyStroke::Char(0x82))},  // e acute
      // Reload stays the browser's, and the program sees F5 too.
      {"F5", "F5", 0, Stroke(KeyStroke::Extended(63), true)},
      // Ctrl+letter types its control code; the browser keeps its shortcut.
      {"KeyW", "w", modifier::kCtrl, Stroke(KeyStroke::Char(23), true)},
      {"F11", "F11", 0, {Action::kToggleFullscreen, {}, false}},
      {"Enter", "Enter", modifier::kAlt, {Action::kToggleFullscreen, {}, false}},
      {"KeyC", "c", modifier::kCtrl, {Action::kQuit, {}, false}},
      {"KeyQ", "q", modifier::kMeta, {Action::kNone, {}, true}},
      {"Digit1", "1", modifier::kCtrl, {Action::kNone, {}, true}},
      // Keys that type nothing the PC has, and lone modifiers.
      {"ShiftLeft", "Shift", modifier::kShift, {}},
      {"KeyA", "\xE2\x82\xAC", 0, {}},  // the euro sign
      {"Unidentified", "Dead", 0, {}},
      {"", "", 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapPageKey(c.code, c.key, c.modifiers), c.expected)
        << "code " << c.code << ", key " << c.key << ", modifiers " << c.modifiers;
}

}  // namespace
