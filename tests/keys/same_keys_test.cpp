// The same keys, with the same modifiers, pressed in the window and in a
// terminal (as xterm sends them): the program gets the same keystrokes from
// both, through the platform's one table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sdl/sdl_keys.hpp"
#include "host/terminal/key_decoder.hpp"
#include "support/key_meanings.hpp"

namespace {

// One key press as both front ends see it. The window needs three values for it, the terminal only
// its bytes.
struct Case {
  const char* what;
  SDL_Keycode sdl_key;
  Uint16 sdl_modifiers;
  const char* sdl_text;  // what SDL's text input reports after the key
  // A std::string and not a plain pointer, because Ctrl+2 arrives as a single zero byte, which
  // would end a C string before it began.
  std::string terminal_bytes;
  // The keystrokes in short form: c with a character code, e with the code of an extended key, q
  // for Ctrl+C. 'h' is c104 and F1 is e59; an empty text means that the program gets nothing.
  const char* expected;
};

// What the window hands the program for one key: the key event, then its text.
std::vector<host::InputEvent> WindowEvents(const Case& c) {
  std::vector<host::InputEvent> events;
  const host::sdl::KeyDown down = host::sdl::MapKeyDown(c.sdl_key, c.sdl_modifiers);
  // Other actions add no key event. A plain letter must reach the program once, through its text,
  // and Alt+Enter, which the window keeps for fullscreen, must not reach it at all.
  if (down.action == host::sdl::KeyDown::Action::kKey)
    events.push_back(host::InputEvent::Press(down.key));
  std::vector<char32_t> text;
  host::sdl::MapTextInput(c.sdl_text, text);
  // One report may hold several characters; each becomes an event of its own, and only the first
  // is passed with true.
  for (std::size_t i = 0; i < text.size(); ++i)
    events.push_back(host::InputEvent::Text(text[i], i == 0));
  return events;
}

TEST(SameKeys, TheWindowAndTheTerminalGiveTheSameKeystrokes) {
  using namespace std::string_literals;
  // In xterm's sequences the number after the semicolon holds the modifiers: 2 is Shift, 3 is Alt
  // and 5 is Ctrl, so "\x1b[1;5S" is Ctrl+F4. Alt+1 is written as two literals because a hex
  // escape takes in all hex digits that follow, and "\x1b1" would be one oversized character. The
  // bytes C3 A9 are e acute in UTF-8, which is 130 in code page 437. Alt+X brings the text "x" as
  // well as the key, yet a single e45 is expected.
  const Case cases[] = {
      {"h", SDLK_h, KMOD_NONE, "h", "h", "c104"},
      {"Shift+H", SDLK_h, KMOD_LSHIFT, "H", "H", "c72"},
      {"space", SDLK_SPACE, KMOD_NONE, " ", " ", "c32"},
      {"Enter", SDLK_RETURN, KMOD_NONE, "", "\r", "c13"},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, "", "\x1bOM", "c13"},
      {"ESC", SDLK_ESCAPE, KMOD_NONE, "", "\x1b", "c27"},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, "", "\x7f", "c8"},
      {"Tab", SDLK_TAB, KMOD_NONE, "", "\t", "c9"},
      {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, "", "\x1b[Z", "e15"},
      {"Ctrl+A", SDLK_a, KMOD_LCTRL, "", "\x01", "c1"},
      {"Ctrl+2", SDLK_2, KMOD_LCTRL, "", "\0"s, "e3"},
      {"Ctrl+C", SDLK_c, KMOD_LCTRL, "", "\x03", "q"},
      {"Alt+X", SDLK_x, KMOD_LALT, "x", "\x1bx", "e45"},
      {"Alt+Shift+X", SDLK_x, KMOD_LALT | KMOD_LSHIFT, "X", "\x1bX", "e45"},
      {"Alt+1", SDLK_1, KMOD_LALT, "1",
       "\x1b"
       "1",
       "e120"},
      {"Alt+Enter (the window's fullscreen key)", SDLK_RETURN, KMOD_LALT, "", "\x1b\r", ""},
      {"Alt+Backspace", SDLK_BACKSPACE, KMOD_LALT, "", "\x1b\x7f", ""},
      {"Alt+Esc", SDLK_ESCAPE, KMOD_LALT, "", "\x1b\x1b", ""},
      {"Alt+Tab", SDLK_TAB, KMOD_LALT, "", "\x1b\t", ""},
      {"Alt+space", SDLK_SPACE, KMOD_LALT, " ", "\x1b ", "c32"},
      {"Alt+comma", SDLK_COMMA, KMOD_LALT, ",", "\x1b,", ""},
      {"Alt+Shift+slash", SDLK_SLASH, KMOD_LALT | KMOD_LSHIFT, "?", "\x1b?", ""},
      {"Alt+Shift+1", SDLK_1, KMOD_LALT | KMOD_LSHIFT, "!", "\x1b!", "e120"},
      {"Alt+left bracket", SDLK_LEFTBRACKET, KMOD_LALT, "[", "\x1b[", ""},
      {"Alt+Shift+O", SDLK_o, KMOD_LALT | KMOD_LSHIFT, "O", "\x1bO", "e24"},
      {"Ctrl+Alt+A", SDLK_a, KMOD_LCTRL | KMOD_LALT, "", "\x1b\x01", "e30"},
      {"Alt+Up from rxvt", SDLK_UP, KMOD_LALT, "", "\x1b\x1b[A", ""},
      {"Alt+F1 from rxvt", SDLK_F1, KMOD_LALT, "", "\x1b\x1bOP", "e104"},
      {"Alt+e acute", SDLK_UNKNOWN, KMOD_LALT, "\xC3\xA9", "\x1b\xC3\xA9", "c130"},
      {"AltGr+Q on a German layout", SDLK_q, KMOD_RALT, "@", "@", "c64"},
      {"e acute", SDLK_UNKNOWN, KMOD_NONE, "\xC3\xA9", "\xC3\xA9", "c130"},
      {"F1", SDLK_F1, KMOD_NONE, "", "\x1bOP", "e59"},
      {"F5", SDLK_F5, KMOD_NONE, "", "\x1b[15~", "e63"},
      {"Shift+F1", SDLK_F1, KMOD_LSHIFT, "", "\x1b[1;2P", "e84"},
      {"Ctrl+F4", SDLK_F4, KMOD_LCTRL, "", "\x1b[1;5S", "e97"},
      {"Alt+F10", SDLK_F10, KMOD_LALT, "", "\x1b[21;3~", "e113"},
      {"F11 (the window's fullscreen key)", SDLK_F11, KMOD_NONE, "", "\x1b[23~", ""},
      {"F12", SDLK_F12, KMOD_NONE, "", "\x1b[24~", ""},
      {"Up", SDLK_UP, KMOD_NONE, "", "\x1b[A", "e72"},
      {"Shift+Up", SDLK_UP, KMOD_LSHIFT, "", "\x1b[1;2A", "e72"},
      {"Ctrl+Up", SDLK_UP, KMOD_LCTRL, "", "\x1b[1;5A", ""},
      {"Alt+Up", SDLK_UP, KMOD_LALT, "", "\x1b[1;3A", ""},
      {"Down", SDLK_DOWN, KMOD_NONE, "", "\x1b[B", "e80"},
      {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, "", "\x1b[1;5D", "e115"},
      {"Ctrl+Right", SDLK_RIGHT, KMOD_RCTRL, "", "\x1b[1;5C", "e116"},
      {"Home", SDLK_HOME, KMOD_NONE, "", "\x1b[H", "e71"},
      {"Ctrl+Home", SDLK_HOME, KMOD_LCTRL, "", "\x1b[1;5H", "e119"},
      {"End", SDLK_END, KMOD_NONE, "", "\x1b[F", "e79"},
      {"Ctrl+PgUp", SDLK_PAGEUP, KMOD_LCTRL, "", "\x1b[5;5~", "e132"},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, "", "\x1b[6~", "e81"},
      {"Insert", SDLK_INSERT, KMOD_NONE, "", "\x1b[2~", "e82"},
      {"Delete", SDLK_DELETE, KMOD_NONE, "", "\x1b[3~", "e83"},
      {"Ctrl+Delete", SDLK_DELETE, KMOD_LCTRL, "", "\x1b[3;5~", ""},
      {"keypad 8, Num Lock on", SDLK_KP_8, KMOD_NUM, "8", "8", "c56"},
      {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, "", "\x1b[A", "e72"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string window = testing_support::DescribeForProgram(WindowEvents(c));
    // All bytes of a key go in with one call. The row for ESC expects c27 from one lone byte,
    // although the same byte opens the longer sequences of other rows.
    const std::string terminal = testing_support::DescribeForProgram(
        host::DecodeTerminalInput(c.terminal_bytes, true, 0).events);
    // Both sides are compared with the written expectation and not just with each other, so a
    // mistake made alike in both still fails, and the message tells which side is wrong.
    EXPECT_EQ(window, c.expected) << "in the window";
    EXPECT_EQ(terminal, c.expected) << "in the terminal";
  }
}

}  // namespace
