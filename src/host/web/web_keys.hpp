#pragma once
// What a key pressed in the page is, from the browser's KeyboardEvent: `code`
// names the physical key ("KeyA", "ArrowUp", "F4"), `key` what it types or does
// under the current layout ("a", "A", "ArrowUp"). The result is a key event
// for the program and the text the key typed, or a command the page keeps for
// itself, and whether the browser keeps its own use of the key. A table
// without side effects.

#include <cstdint>
#include <string_view>

#include "host/host.hpp"

namespace host::web {

struct PageKey {
  enum class Action {
    kNone,              // nothing for the program (a modifier alone, a browser shortcut)
    kKey,               // `key` (and `text`, when not 0) go to the program
    kToggleFullscreen,  // F11, Alt+Enter: the page's own
  };
  Action action = Action::kNone;
  KeyEvent key;
  char32_t text = 0;  // what the key typed, 0 for nothing
  // The browser keeps its use of the key too (Ctrl+W closes the tab, F5
  // reloads); every other key is taken from it, so that space, the arrows and
  // F4 never scroll the page or reach its menus.
  bool browser_keeps = false;
  bool operator==(const PageKey&) const = default;
};

// `modifiers` are the host's modifier bits (host.hpp).
PageKey MapPageKey(std::string_view code, std::string_view key, std::uint8_t modifiers,
                   bool repeat = false);

// A pad's button by its index in the browser's standard layout (0 A, 1 B, 2 X,
// 3 Y, 4 and 5 the shoulders, 8 Back, 9 Start, 10 and 11 the sticks, 12 to 15
// the D-pad's up, down, left and right, 16 the guide button), pressed: the key
// the window's pad map gives that button, exactly as the keyboard presses it.
// Nothing for the buttons the map leaves out, the triggers and unknown indices.
PageKey MapPadButton(int standard_index);

}  // namespace host::web
