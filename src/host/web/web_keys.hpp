#pragma once
// What a key pressed in the page means to the PC keyboard, from the browser's
// KeyboardEvent: `code` names the physical key ("KeyA", "ArrowUp", "F4"),
// `key` what it types or does under the current layout ("a", "A", "ArrowUp").
// A table without side effects.

#include <cstdint>
#include <string_view>

#include "host/host.hpp"

namespace host::web {

namespace modifier {
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;
inline constexpr int kMeta = 8;
}  // namespace modifier

struct PageKey {
  enum class Action {
    kNone,              // nothing for the program
    kKey,               // `key` goes into the keyboard buffer
    kToggleFullscreen,  // F11, Alt+Enter: the page's own
    kQuit,              // Ctrl+C, Ctrl+Break: the program ends the orderly way
  };
  Action action = Action::kNone;
  KeyStroke key;
  // Whether the browser keeps its own use of the key (Ctrl+W closes the tab,
  // F5 reloads): only what the program alone should see is taken from it.
  bool browser_keeps = false;
  bool operator==(const PageKey&) const = default;
};

PageKey MapPageKey(std::string_view code, std::string_view key, int modifiers);

}  // namespace host::web
