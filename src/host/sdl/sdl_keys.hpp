#pragma once
// What a key pressed in the window means to the PC keyboard: a character, an
// extended key (0 and its scan code), a window command, or nothing. Typed
// characters come from SDL's text input, so "H" and "h" differ as typed.

#include <SDL2/SDL_keyboard.h>

#include <string_view>
#include <vector>

#include "host/host.hpp"

namespace host::sdl {

struct KeyDown {
  enum class Action {
    kNone,              // nothing for the program (its character comes as text)
    kKey,               // `key` goes into the keyboard buffer
    kToggleFullscreen,  // Alt+Enter, F11: the window's own
    kQuit,              // Ctrl+C, Ctrl+Break: the program ends the orderly way
    kScreenshot,        // F12, Print Screen: the window saves its picture
  };
  Action action = Action::kNone;
  KeyStroke key;
  bool operator==(const KeyDown&) const = default;
};

// A key going down (or repeating while held), with the modifiers held then.
KeyDown MapKeyDown(SDL_Keycode key, Uint16 modifiers);

// The characters of typed text (UTF-8), each that code page 437 has.
void MapTextInput(std::string_view utf8, std::vector<KeyStroke>& out);

}  // namespace host::sdl
