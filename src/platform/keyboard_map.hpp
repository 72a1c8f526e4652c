#pragma once
// What a key of a modern keyboard gives the program: the keystroke that the
// PC's keyboard service (INT 16h function 00h, which the program reads keys
// through) put into its buffer for the same key, with the same modifiers held.
// One table for every host, so that the window, the terminal and the page can
// never give the program different keystrokes for the same key.

#include "host/host.hpp"
#include "platform/keyboard_buffer.hpp"

namespace pc {

struct KeyMeaning {
  enum class Kind {
    kNothing,    // the PC gave nothing (or the key's typed text brings it)
    kKeystroke,  // `stroke` goes into the keyboard buffer
    kQuit,       // Ctrl+C, Ctrl+Break: the program ends the orderly way
  };
  Kind kind = Kind::kNothing;
  KeyStroke stroke;
  bool operator==(const KeyMeaning&) const = default;

  static constexpr KeyMeaning Nothing() { return {}; }
  static constexpr KeyMeaning Stroke(KeyStroke s) { return {Kind::kKeystroke, s}; }
  static constexpr KeyMeaning Quit() { return {Kind::kQuit, {}}; }
};

// A key going down, by the table alone.
KeyMeaning MeaningOfKey(const host::KeyEvent& key);

// A typed character: its code page 437 code, nothing when it has none.
KeyMeaning MeaningOfText(char32_t c);

// Turns a host's stream of input events into what they give the program. It
// remembers one thing: a window reports the text a key typed right after the
// key, and a key that already gave its keystroke (Alt+X, Ctrl+A) must not type
// its text as well.
class KeyTranslator {
 public:
  // Key and text events; any other event gives nothing.
  KeyMeaning Translate(const host::InputEvent& event);

 private:
  bool key_text_used_ = false;
};

}  // namespace pc
