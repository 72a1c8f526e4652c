/*
 * Turns SDL's key presses and typed text into the program's own terms. A key press is tested first
 * for the window's own commands; only what is left is looked up as a program key and joined with
 * its modifiers. Typed text takes a separate path and yields code points. No state is kept between
 * calls.
 */
#include "host/sdl/sdl_keys.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace host::sdl {
namespace {

struct KeyName {
  SDL_Keycode sdl;
  Key key;
};

constexpr KeyName kKeys[] = {
    {SDLK_ESCAPE, Key::kEscape},
    {SDLK_RETURN, Key::kEnter},
    {SDLK_BACKSPACE, Key::kBackspace},
    {SDLK_TAB, Key::kTab},
    {SDLK_SPACE, Key::kSpace},
    {SDLK_MINUS, Key::kMinus},
    {SDLK_EQUALS, Key::kEquals},
    {SDLK_LEFTBRACKET, Key::kLeftBracket},
    {SDLK_RIGHTBRACKET, Key::kRightBracket},
    {SDLK_BACKSLASH, Key::kBackslash},
    {SDLK_SEMICOLON, Key::kSemicolon},
    {SDLK_QUOTE, Key::kApostrophe},
    {SDLK_BACKQUOTE, Key::kGrave},
    {SDLK_COMMA, Key::kComma},
    {SDLK_PERIOD, Key::kPeriod},
    {SDLK_SLASH, Key::kSlash},
    {SDLK_UP, Key::kUp},
    {SDLK_DOWN, Key::kDown},
    {SDLK_LEFT, Key::kLeft},
    {SDLK_RIGHT, Key::kRight},
    {SDLK_HOME, Key::kHome},
    {SDLK_END, Key::kEnd},
    {SDLK_PAGEUP, Key::kPageUp},
    {SDLK_PAGEDOWN, Key::kPageDown},
    {SDLK_INSERT, Key::kInsert},
    {SDLK_DELETE, Key::kDelete},
    {SDLK_KP_0, Key::kKeypad0},
    {SDLK_KP_1, Key::kKeypad1},
    {SDLK_KP_2, Key::kKeypad2},
    {SDLK_KP_3, Key::kKeypad3},
    {SDLK_KP_4, Key::kKeypad4},
    {SDLK_KP_5, Key::kKeypad5},
    {SDLK_KP_6, Key::kKeypad6},
    {SDLK_KP_7, Key::kKeypad7},
    {SDLK_KP_8, Key::kKeypad8},
    {SDLK_KP_9, Key::kKeypad9},
    {SDLK_KP_PERIOD, Key::kKeypadPeriod},
    {SDLK_KP_ENTER, Key::kKeypadEnter},
    {SDLK_KP_PLUS, Key::kKeypadPlus},
    {SDLK_KP_MINUS, Key::kKeypadMinus},
    {SDLK_KP_MULTIPLY, Key::kKeypadMultiply},
    {SDLK_KP_DIVIDE, Key::kKeypadDivide},
    {SDLK_PAUSE, Key::kPause},
};

// Letters, digits and function keys are computed by offset, so Key must keep the runs starting at
// kA, k0 and kF1 contiguous and in order: SDLK_c lies 2 above SDLK_a and gives kA + 2. The rest is
// searched in the table, and a code found nowhere gives kNone.
Key KeyOf(SDL_Keycode sdl) {
  if (sdl >= SDLK_a && sdl <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::kA) + (sdl - SDLK_a));
  if (sdl >= SDLK_0 && sdl <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::k0) + (sdl - SDLK_0));
  if (sdl >= SDLK_F1 && sdl <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::kF1) + (sdl - SDLK_F1));
  for (const KeyName& k : kKeys)
    if (k.sdl == sdl) return k.key;
  return Key::kNone;
}

// SDL reports AltGr as the right Alt (and, on Windows, with the left Ctrl).
std::uint8_t ModifiersOf(Uint16 sdl) {
  std::uint8_t m = 0;
  if ((sdl & KMOD_SHIFT) != 0) m |= modifier::kShift;
  if ((sdl & KMOD_LALT) != 0) m |= modifier::kAlt;
  if ((sdl & (KMOD_RALT | KMOD_MODE)) != 0) m |= modifier::kAltGr;
  // Relies on the AltGr test above: with right Alt and Ctrl both held only kAltGr is set, so AltGr
  // is not taken for a Ctrl chord.
  if ((sdl & KMOD_CTRL) != 0 && (m & modifier::kAltGr) == 0) m |= modifier::kCtrl;
  if ((sdl & KMOD_NUM) != 0) m |= modifier::kNumLock;
  return m;
}

}  // namespace

KeyDown MapKeyDown(SDL_Keycode sdl_key, Uint16 sdl_modifiers, bool repeat) {
  const bool alt = (sdl_modifiers & KMOD_ALT) != 0;
  if (sdl_key == SDLK_F11) return {KeyDown::Action::kToggleFullscreen, {}};
  if (sdl_key == SDLK_F12 || sdl_key == SDLK_PRINTSCREEN) return {KeyDown::Action::kScreenshot, {}};
  // Tested before the lookup, because KeyOf would give Enter as an ordinary key. Either Alt
  // counts.
  if ((sdl_key == SDLK_RETURN || sdl_key == SDLK_KP_ENTER) && alt)
    return {KeyDown::Action::kToggleFullscreen, {}};
  const Key key = KeyOf(sdl_key);
  if (key == Key::kNone) return {};
  return {KeyDown::Action::kKey, {key, ModifiersOf(sdl_modifiers), repeat}};
}

void MapTextInput(std::string_view utf8, std::vector<char32_t>& out) {
  while (!utf8.empty()) {
    const base::Utf8Char decoded = base::DecodeUtf8(utf8);
    // The cap keeps a sequence cut off at the end from moving past the text. The loop ends only if
    // each pass takes at least one byte.
    utf8.remove_prefix(std::min(decoded.length, utf8.size()));
    if (decoded.result != base::Utf8Char::Result::kChar) continue;
    // Control characters never come as text; Enter, Tab and the rest are keys.
    if (decoded.code_point < 0x20 || decoded.code_point == 0x7F) continue;
    out.push_back(decoded.code_point);
  }
}

}  // namespace host::sdl
