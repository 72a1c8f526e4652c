#pragma once
// What a key pressed in the window is: a key event for the program (which key,
// the modifiers, a repeat), or a command the window keeps for itself. Typed
// characters come from SDL's text input, so "H" and "h" differ as typed.

#include <SDL2/SDL_keyboard.h>

#include <string_view>
#include <vector>

#include "host/host.hpp"

namespace host::sdl {

struct KeyDown {
  enum class Action {
    kNone,              // a key the program is not told about (a modifier alone)
    kKey,               // `key` goes to the program
    kToggleFullscreen,  // Alt+Enter, F11: the window's own
    kScreenshot,        // F12, Print Screen: the window saves its picture
  };
  Action action = Action::kNone;
  KeyEvent key;
  bool operator==(const KeyDown&) const = default;
};

// A key going down (or repeating while held), with the modifiers held then.
KeyDown MapKeyDown(SDL_Keycode key, Uint16 modifiers, bool repeat = false);

// The characters of typed text (UTF-8), control characters left out.
void MapTextInput(std::string_view utf8, std::vector<char32_t>& out);

}  // namespace host::sdl
