// Keys in the window as the PC keyboard buffer gets them.

#include "host/sdl/sdl_keys.hpp"

#include <gtest/gtest.h>

#include "platform/keyboard_map.hpp"

namespace {

using host::sdl::KeyDown;
using host::sdl::MapKeyDown;
using host::sdl::MapTextInput;
using pc::KeyMeaning;
using pc::KeyStroke;
using Action = KeyDown::Action;

// What the program gets from a key in the window: the window's own command, or
// the key event as the platform's table turns it into a keystroke.
struct Got {
  // A case written as `{}` keeps this default, so "a modifier alone" expects no action, and its
  // meaning is then not looked at.
  Action action = Action::kNone;
  KeyMeaning meaning;
};

Got Key(KeyStroke k) {
  return {Action::kKey, KeyMeaning::Stroke(k)};
}
// The number is the key's PC scan code, given to the program in place of a character: Up is 72,
// Down is 80.
Got Ext(std::uint8_t scan) {
  return Key(KeyStroke::Extended(scan));
}
Got Chr(std::uint8_t c) {
  return Key(KeyStroke::Char(c));
}
// The key event must still go through as kKey but mean nothing by itself. If it gave a keystroke
// too, the character would arrive twice, once from the key and once from the text input.
Got Text() {  // the key's character comes as text
  return {Action::kKey, KeyMeaning::Nothing()};
}
// The meaning only fills the struct, since meanings are compared for kKey alone.
Got Screenshot() {
  return {Action::kScreenshot, KeyMeaning::Nothing()};
}
// Quitting is no command of the window: the key is passed on as kKey, and the platform's table
// gives it the meaning Quit.
Got Quit() {
  return {Action::kKey, KeyMeaning::Quit()};
}

// Runs each key through both steps that it takes in the program, MapKeyDown for the window and
// then MeaningOfKey for the platform, so a wrong entry in either one fails here.
TEST(SdlKeys, KeysGoingDown) {
  struct Case {
    const char* name;
    SDL_Keycode key;
    Uint16 mod;
    Got expected;
  };
  // A modifier selects another code for the same key. F1 to F10 count up from 59 when plain, 84
  // with Shift, 94 with Ctrl and 104 with Alt, so Ctrl+F4 is 94 + 3 = 97 and Alt+F10 is 104 + 9 =
  // 113. Ctrl with a letter gives its place in the alphabet, 1 for A and 26 for Z. Right Alt has
  // to stay apart from left Alt, because layouts use it to type characters.
  const Case cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, Chr(13)},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, Chr(13)},
      {"ESC", SDLK_ESCAPE, KMOD_NONE, Chr(27)},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, Chr(8)},
      {"Tab", SDLK_TAB, KMOD_NONE, Chr(9)},
      {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, Ext(15)},
      {"F1", SDLK_F1, KMOD_NONE, Ext(59)},
      {"F4", SDLK_F4, KMOD_NONE, Ext(62)},
      {"F10", SDLK_F10, KMOD_NONE, Ext(68)},
      {"Shift+F1", SDLK_F1, KMOD_RSHIFT, Ext(84)},
      {"Ctrl+F4", SDLK_F4, KMOD_LCTRL, Ext(97)},
      {"Alt+F10", SDLK_F10, KMOD_LALT, Ext(113)},
      {"Up", SDLK_UP, KMOD_NONE, Ext(72)},
      {"Down", SDLK_DOWN, KMOD_NONE, Ext(80)},
      {"Left", SDLK_LEFT, KMOD_NONE, Ext(75)},
      {"Right", SDLK_RIGHT, KMOD_NONE, Ext(77)},
      {"Home", SDLK_HOME, KMOD_NONE, Ext(71)},
      {"End", SDLK_END, KMOD_NONE, Ext(79)},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, Ext(73)},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, Ext(81)},
      {"Insert", SDLK_INSERT, KMOD_NONE, Ext(82)},
      {"Delete", SDLK_DELETE, KMOD_NONE, Ext(83)},
      {"Ctrl+Left", SDLK_LEFT, KMOD_RCTRL, Ext(115)},
      {"Ctrl+PgUp", SDLK_PAGEUP, KMOD_LCTRL, Ext(132)},
      {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, Ext(72)},
      {"keypad 8, Num Lock on: the digit comes as text", SDLK_KP_8, KMOD_NUM, Text()},
      {"keypad . , Num Lock off", SDLK_KP_PERIOD, KMOD_NONE, Ext(83)},
      {"Ctrl+A", SDLK_a, KMOD_LCTRL, Chr(1)},
      {"Ctrl+Z", SDLK_z, KMOD_RCTRL, Chr(26)},
      {"letters come as text", SDLK_h, KMOD_LSHIFT, Text()},
      {"space comes as text", SDLK_SPACE, KMOD_NONE, Text()},
      {"F11", SDLK_F11, KMOD_NONE, {Action::kToggleFullscreen, {}}},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, {Action::kToggleFullscreen, {}}},
      {"Ctrl+C", SDLK_c, KMOD_LCTRL, Quit()},
      {"Ctrl+Break", SDLK_PAUSE, KMOD_RCTRL, Quit()},
      {"F12: a screenshot, never a key for the program", SDLK_F12, KMOD_NONE, Screenshot()},
      {"Shift+F12", SDLK_F12, KMOD_LSHIFT, Screenshot()},
      {"Print Screen", SDLK_PRINTSCREEN, KMOD_NONE, Screenshot()},
      {"Alt+X", SDLK_x, KMOD_LALT, Ext(45)},
      {"AltGr+Q types what the layout puts there", SDLK_q, KMOD_RALT, Text()},
      {"AltGr on Windows comes with the left Ctrl", SDLK_q, KMOD_LCTRL | KMOD_RALT, Text()},
      {"a modifier alone", SDLK_LSHIFT, KMOD_LSHIFT, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyDown got = MapKeyDown(c.key, c.mod);
    EXPECT_EQ(got.action, c.expected.action);
    // Fullscreen, screenshot and no action end in the window, so only their action is checked.
    if (got.action == Action::kKey) {
      EXPECT_EQ(pc::MeaningOfKey(got.key), c.expected.meaning);
    }
  }
}

// Follows typed text through its two steps: MapTextInput splits the UTF-8 into code points, and
// MeaningOfText turns each one into a code page 437 byte.
TEST(SdlKeys, TypedTextKeepsItsCaseAndBecomesCodePage437) {
  struct Case {
    const char* utf8;
    std::vector<std::uint8_t> codes;
  };
  // An empty list means that nothing is typed. The bytes C3 A9 decode to U+00E9, which is 0x82 in
  // code page 437. A hex escape in a C++ string takes in every hex digit after it, so a letter
  // from a to f straight after one needs a split literal; the x and z used here end the escape.
  const Case cases[] = {
      {"H", {'H'}},
      {"h", {'h'}},
      {"N", {'N'}},
      {"n", {'n'}},
      {" ", {' '}},
      {">", {62}},
      {"\xC3\xA9", {0x82}},   // é
      {"\xC3\x84", {0x8E}},   // Ä
      {"\xC3\x9F", {0xE1}},   // ß
      {"\xE2\x99\xA5", {3}},  // ♥ is the PC's character 3
      {"\xC2\xA0", {255}},    // the no-break space
      {"\xC4\x8D", {}},       // č: no code page 437 character
      {"\xE2\x82\xAC", {}},   // €: none either
      {"ab\xC3\xA9z", {'a', 'b', 0x82, 'z'}},
      {"\xC3", {}},              // a character cut short
      {"\x80x", {'x'}},          // a stray continuation byte
      {"\xF0\x9F\x98\x80", {}},  // an emoji
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::vector<char32_t> typed;
    MapTextInput(c.utf8, typed);
    std::vector<std::uint8_t> codes;
    for (const char32_t t : typed) {
      const KeyMeaning m = pc::MeaningOfText(t);
      // Code points without a keystroke drop out here, so an empty result does not tell which of
      // the two steps rejected the character.
      if (m.kind != KeyMeaning::Kind::kKeystroke) continue;
      // Typed characters carry no scan code, unlike the extended keys above.
      EXPECT_EQ(m.stroke.scan_code, 0);
      codes.push_back(m.stroke.character);
    }
    EXPECT_EQ(codes, c.codes);
  }
}

}  // namespace
