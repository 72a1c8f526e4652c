// Any sequence of key presses and typed text the window may report (any SDL
// key code, any modifiers, repeats, any UTF-8 bytes as text), mapped to key
// events and then to what they give the program: no crash, no undefined
// behaviour, and the window's own commands never reach the program.

#include <SDL2/SDL_keyboard.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/sdl/sdl_keys.hpp"
#include "platform/keyboard_map.hpp"

namespace {

// Key codes worth meeting often: the ones with a meaning, and their neighbours.
constexpr std::array<SDL_Keycode, 24> kKeys = {
    SDLK_RETURN,   SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_TAB,   SDLK_SPACE,       SDLK_a,
    SDLK_c,        SDLK_z,      SDLK_0,         SDLK_F1,    SDLK_F4,          SDLK_F11,
    SDLK_F12,      SDLK_UP,     SDLK_DOWN,      SDLK_LEFT,  SDLK_PRINTSCREEN, SDLK_PAUSE,
    SDLK_KP_ENTER, SDLK_KP_5,   SDLK_DELETE,    SDLK_LCTRL, SDLK_RALT,        SDLK_CAPSLOCK};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pc::KeyTranslator keys;
  std::vector<char32_t> text;
  // Records of four bytes: what comes, and its details.
  for (std::size_t at = 0; at + 4 <= size; at += 4) {
    const std::uint8_t kind = data[at];
    if (kind % 3 == 2) {
      // Typed text: up to three bytes of UTF-8, valid or not.
      const std::string_view utf8(reinterpret_cast<const char*>(data + at + 1), 1 + kind / 3 % 3);
      text.clear();
      host::sdl::MapTextInput(utf8, text);
      for (const char32_t c : text) (void)keys.Translate(host::InputEvent::Text(c, true));
      continue;
    }
    const SDL_Keycode key =
        kind % 3 == 0
            ? kKeys[data[at + 1] % kKeys.size()]
            : static_cast<SDL_Keycode>(data[at + 1] | (data[at + 2] & 0x7F) << 8 |
                                       ((data[at + 2] & 0x80) != 0 ? SDLK_SCANCODE_MASK : 0));
    const auto modifiers = static_cast<Uint16>(data[at + 2] << 8 | data[at + 3]);
    const host::sdl::KeyDown down = host::sdl::MapKeyDown(key, modifiers, (kind & 0x80) != 0);
    if (down.action != host::sdl::KeyDown::Action::kKey) continue;
    (void)keys.Translate(host::InputEvent::Press(down.key));
  }
  return 0;
}
