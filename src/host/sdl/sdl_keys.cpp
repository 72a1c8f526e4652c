#include "host/sdl/sdl_keys.hpp"

#include <algorithm>

#include "base/cp437.hpp"
#include "base/utf8.hpp"

namespace host::sdl {
namespace {

struct ExtendedKey {
  SDL_Keycode key;
  SDL_Keycode keypad;  // the same key on the keypad with Num Lock off, or 0
  std::uint8_t scan;
  std::uint8_t ctrl_scan;  // with Ctrl held, or 0 for the plain scan code
};

constexpr ExtendedKey kExtendedKeys[] = {
    {SDLK_HOME, SDLK_KP_7, scan::kHome, 119},     {SDLK_UP, SDLK_KP_8, scan::kUp, 0},
    {SDLK_PAGEUP, SDLK_KP_9, scan::kPageUp, 132}, {SDLK_LEFT, SDLK_KP_4, scan::kLeft, 115},
    {SDLK_RIGHT, SDLK_KP_6, scan::kRight, 116},   {SDLK_END, SDLK_KP_1, scan::kEnd, 117},
    {SDLK_DOWN, SDLK_KP_2, scan::kDown, 0},       {SDLK_PAGEDOWN, SDLK_KP_3, scan::kPageDown, 118},
    {SDLK_INSERT, SDLK_KP_0, scan::kInsert, 0},   {SDLK_DELETE, SDLK_KP_PERIOD, scan::kDelete, 0},
};

KeyDown Key(KeyStroke stroke) {
  return {KeyDown::Action::kKey, stroke};
}

}  // namespace

KeyDown MapKeyDown(SDL_Keycode key, Uint16 modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool num_lock = (modifiers & KMOD_NUM) != 0;

  if (key == SDLK_F11) return {KeyDown::Action::kToggleFullscreen, {}};
  if (key == SDLK_F12 || key == SDLK_PRINTSCREEN) return {KeyDown::Action::kScreenshot, {}};
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt)
    return {KeyDown::Action::kToggleFullscreen, {}};
  if ((key == SDLK_c && ctrl && !alt) || (key == SDLK_PAUSE && ctrl))
    return {KeyDown::Action::kQuit, {}};

  if (key >= SDLK_F1 && key <= SDLK_F10) {
    const auto n = static_cast<std::uint8_t>(key - SDLK_F1);
    // F1..F10 are 59..68; with Shift 84.., Ctrl 94.., Alt 104...
    const std::uint8_t base = alt ? 104 : ctrl ? 94 : shift ? 84 : scan::kF1;
    return Key(KeyStroke::Extended(static_cast<std::uint8_t>(base + n)));
  }
  for (const ExtendedKey& k : kExtendedKeys) {
    if (key == k.key || (key == k.keypad && !num_lock)) {
      const std::uint8_t code = ctrl && k.ctrl_scan != 0 ? k.ctrl_scan : k.scan;
      return Key(KeyStroke::Extended(code));
    }
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key(KeyStroke::Char(ctrl ? 10 : 13));
    case SDLK_ESCAPE:
      return Key(KeyStroke::Char(27));
    case SDLK_BACKSPACE:
      return Key(KeyStroke::Char(ctrl ? 127 : 8));
    case SDLK_TAB:
      return Key(shift ? KeyStroke::Extended(15) : KeyStroke::Char(9));
    default:
      break;
  }
  // Ctrl with a letter types its control code (Ctrl+A is 1); no text comes for it.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z)
    return Key(KeyStroke::Char(static_cast<std::uint8_t>(key - SDLK_a + 1)));
  return {};
}

void MapTextInput(std::string_view utf8, std::vector<KeyStroke>& out) {
  while (!utf8.empty()) {
    const base::Utf8Char decoded = base::DecodeUtf8(utf8);
    utf8.remove_prefix(std::min(decoded.length, utf8.size()));
    if (decoded.result != base::Utf8Char::Result::kChar) continue;
    const char32_t c = decoded.code_point;
    // Control characters never come as text; Enter, Tab and the rest are keys.
    if (c < 0x20 || c == 0x7F) continue;
    if (const std::uint8_t code = base::UnicodeToCp437(c); code != 0)
      out.push_back(KeyStroke::Char(code));
  }
}

}  // namespace host::sdl
