#include "host/sdl/sdl_keys.hpp"

#include <array>

#include "platform/cp437.hpp"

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

// The reverse of the code page 437 glyph table, built once.
struct Cp437Reverse {
  std::array<std::pair<char32_t, std::uint8_t>, 256> entries{};
  int count = 0;
  Cp437Reverse() {
    for (int code = 1; code < 255; ++code)
      entries[static_cast<std::size_t>(count++)] = {
          pc::Cp437ToUnicode(static_cast<std::uint8_t>(code)), static_cast<std::uint8_t>(code)};
    // The no-break space is the PC's code 255.
    entries[static_cast<std::size_t>(count++)] = {U'\u00A0', 255};
  }
};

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

std::uint8_t UnicodeToCp437(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
  static const Cp437Reverse reverse;
  for (int i = 0; i < reverse.count; ++i)
    if (reverse.entries[static_cast<std::size_t>(i)].first == c)
      return reverse.entries[static_cast<std::size_t>(i)].second;
  return 0;
}

void MapTextInput(std::string_view utf8, std::vector<KeyStroke>& out) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
      ++i;  // not the start of a character: skip the byte
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int j = 1; j < length; ++j) c = c << 6 | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
    i += static_cast<std::size_t>(length);
    // Control characters never come as text; Enter, Tab and the rest are keys.
    if (c < 0x20 || c == 0x7F) continue;
    if (const std::uint8_t code = UnicodeToCp437(c); code != 0)
      out.push_back(KeyStroke::Char(code));
  }
}

}  // namespace host::sdl
