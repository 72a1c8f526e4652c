// The one table that turns a host's key events into what the program reads:
// the keystrokes of INT 16h function 00h on an AT keyboard.

#include "platform/keyboard_map.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::InputEvent;
using host::Key;
using pc::KeyMeaning;
namespace mod = host::modifier;

// c13 a character, e59 an extended key, q a quit request, "-" nothing.
std::string Describe(const KeyMeaning& m) {
  // There is no default case, so a compiler that checks switches over enums can point out a kind
  // added later.
  switch (m.kind) {
    case KeyMeaning::Kind::kKeystroke:
      // A character of 0 marks an extended key, so its scan code is printed instead. That is why
      // Ctrl+2, the NUL keystroke, reads e3 and not c0.
      return m.stroke.character != 0 ? std::string("c").append(std::to_string(m.stroke.character))
                                     : std::string("e").append(std::to_string(m.stroke.scan_code));
    case KeyMeaning::Kind::kQuit:
      return "q";
    case KeyMeaning::Kind::kNothing:
      break;
  }
  return "-";
}

// Each row sends one key through MeaningOfKey four times, with no modifier and then with Shift,
// Ctrl and Alt singly. Modifiers held together, Num Lock and repeats have their own table in the
// next test.
TEST(KeyboardMap, EveryKindOfKeyAloneAndWithShiftCtrlAndAlt) {
  struct Case {
    Key key;
    const char* plain;
    // Shift moves the function keys up by 25, so F1 goes from 59 to 84 and F10 from 68 to 93. It
    // leaves the arrows and the editing keys as they are, but turns Tab from a character into the
    // extended key 15.
    const char* shift;
    // Ctrl with a letter gives its place in the alphabet, as in A 1, M 13 and Z 26, with C as the
    // exception because it asks to quit. Function keys move up by 35 from their plain code, so F1
    // gives 94.
    const char* ctrl;
    // Alt with a letter gives an extended key. The digits run from 120 for 1 to 129 for 0, which
    // counts as the tenth, and function keys move up by 45, so F1 gives 104.
    const char* alt;
  };
  // "-" for a letter alone means its typed text brings it.
  const Case cases[] = {
      {Key::kA, "-", "-", "c1", "e30"},
      {Key::kQ, "-", "-", "c17", "e16"},
      {Key::kM, "-", "-", "c13", "e50"},
      {Key::kZ, "-", "-", "c26", "e44"},
      {Key::kC, "-", "-", "q", "e46"},  // Ctrl+C ends the program
      {Key::k1, "-", "-", "-", "e120"},
      {Key::k2, "-", "-", "e3", "e121"},  // Ctrl+2 is the NUL keystroke
      {Key::k6, "-", "-", "c30", "e125"},
      {Key::k0, "-", "-", "-", "e129"},
      {Key::kMinus, "-", "-", "c31", "e130"},
      {Key::kEquals, "-", "-", "-", "e131"},
      {Key::kLeftBracket, "-", "-", "c27", "-"},
      {Key::kBackslash, "-", "-", "c28", "-"},
      {Key::kRightBracket, "-", "-", "c29", "-"},
      {Key::kSemicolon, "-", "-", "-", "-"},
      {Key::kSpace, "-", "-", "c32", "c32"},
      {Key::kF1, "e59", "e84", "e94", "e104"},
      {Key::kF4, "e62", "e87", "e97", "e107"},
      {Key::kF10, "e68", "e93", "e103", "e113"},
      {Key::kF11, "-", "-", "-", "-"},  // enhanced keys: function 00h drops them
      {Key::kF12, "-", "-", "-", "-"},
      {Key::kEscape, "c27", "c27", "c27", "-"},
      {Key::kEnter, "c13", "c13", "c10", "-"},
      {Key::kKeypadEnter, "c13", "c13", "c10", "-"},
      {Key::kBackspace, "c8", "c8", "c127", "-"},
      {Key::kTab, "c9", "e15", "-", "-"},
      {Key::kUp, "e72", "e72", "-", "-"},
      {Key::kDown, "e80", "e80", "-", "-"},
      {Key::kLeft, "e75", "e75", "e115", "-"},
      {Key::kRight, "e77", "e77", "e116", "-"},
      {Key::kHome, "e71", "e71", "e119", "-"},
      {Key::kEnd, "e79", "e79", "e117", "-"},
      {Key::kPageUp, "e73", "e73", "e132", "-"},
      {Key::kPageDown, "e81", "e81", "e118", "-"},
      {Key::kInsert, "e82", "e82", "-", "-"},
      {Key::kDelete, "e83", "e83", "-", "-"},
      {Key::kKeypadPlus, "-", "-", "-", "-"},
      {Key::kPause, "-", "-", "q", "-"},  // Ctrl+Break
  };
  for (const Case& c : cases) {
    // The rows carry no label, so the number of the key is what tells which row failed.
    SCOPED_TRACE(static_cast<int>(c.key));
    // The last value says whether the event is a repeat of a held key. It is false throughout this
    // table because a repeated Ctrl+C means nothing and would not give the q its row expects.
    EXPECT_EQ(Describe(pc::MeaningOfKey({c.key, 0, false})), c.plain);
    EXPECT_EQ(Describe(pc::MeaningOfKey({c.key, mod::kShift, false})), c.shift);
    EXPECT_EQ(Describe(pc::MeaningOfKey({c.key, mod::kCtrl, false})), c.ctrl);
    EXPECT_EQ(Describe(pc::MeaningOfKey({c.key, mod::kAlt, false})), c.alt);
  }
}

// With several modifiers down, Alt is taken before Ctrl and Ctrl before Shift. On keypad 8, Num
// Lock and Shift cancel each other: with just one of them down the key is a digit, with both or
// neither it is Up.
TEST(KeyboardMap, ModifiersTogetherAndTheKeypad) {
  struct Case {
    const char* what;
    host::KeyEvent key;
    const char* expected;
  };
  const Case cases[] = {
      {"Alt wins over Ctrl and Shift", {Key::kF1, mod::kAlt | mod::kCtrl | mod::kShift}, "e104"},
      {"Ctrl wins over Shift", {Key::kF1, mod::kCtrl | mod::kShift}, "e94"},
      {"Alt+Shift+letter is Alt+letter", {Key::kX, mod::kAlt | mod::kShift}, "e45"},
      {"AltGr with a letter: its typed text", {Key::kQ, mod::kAltGr}, "-"},
      {"AltGr with a key that types nothing is Alt", {Key::kF2, mod::kAltGr}, "e105"},
      {"keypad 8, Num Lock off: Up", {Key::kKeypad8, 0}, "e72"},
      {"keypad 8, Num Lock on: its digit comes as text", {Key::kKeypad8, mod::kNumLock}, "-"},
      {"keypad 8, Num Lock off, Shift: the digit", {Key::kKeypad8, mod::kShift}, "-"},
      {"keypad 8, Num Lock on, Shift: Up", {Key::kKeypad8, mod::kNumLock | mod::kShift}, "e72"},
      {"keypad 7 with Ctrl: Ctrl+Home", {Key::kKeypad7, mod::kCtrl}, "e119"},
      {"keypad . , Num Lock off: Delete", {Key::kKeypadPeriod, 0}, "e83"},
      {"keypad 5, Num Lock off: nothing", {Key::kKeypad5, 0}, "-"},
      {"Ctrl+C held down asks once", {Key::kC, mod::kCtrl, true}, "-"},
      {"other keys repeat", {Key::kDown, 0, true}, "e80"},
      {"no key", {Key::kNone, 0}, "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(pc::MeaningOfKey(c.key)), c.expected) << c.what;
}

// Text arrives as a Unicode code point and leaves as its code page 437 byte: U+00E9 becomes 130
// and U+2665 becomes 3. The euro sign has no place in that page and gives nothing rather than a
// substitute.
TEST(KeyboardMap, TypedTextIsItsCodePage437Character) {
  EXPECT_EQ(Describe(pc::MeaningOfText(U'h')), "c104");
  EXPECT_EQ(Describe(pc::MeaningOfText(U'\u00E9')), "c130");
  EXPECT_EQ(Describe(pc::MeaningOfText(U'\u2665')), "c3");
  EXPECT_EQ(Describe(pc::MeaningOfText(U'\u00A0')), "c255");
  EXPECT_EQ(Describe(pc::MeaningOfText(U'\u20AC')), "-");
  EXPECT_EQ(Describe(pc::MeaningOfText(U'\r')), "-") << "control characters are keys, not text";
}

// A window reports a key and then the text it typed; a key that gave its own
// keystroke must not type its text as well, and text on its own always types.
TEST(KeyTranslator, TextOfAKeyThatGaveAKeystrokeIsNotTypedAgain) {
  struct Case {
    const char* what;
    // The second argument of Text marks text that the window reports as typed by the key before
    // it. Without it the text stands on its own and is typed whatever that key gave.
    std::vector<InputEvent> events;
    // One word from Describe for each event, in order, with a space between them.
    const char* expected;
  };
  // A key that leaves its character to the text, such as H or AltGr+Q, lets the marked text
  // through, while Alt+X swallows it. Alt+; swallows its text too although it gives no keystroke,
  // so an empty meaning alone does not decide it. Escape gives c27, yet the marked comma after it
  // is still typed.
  const Case cases[] = {
      {"a letter and its text",
       {InputEvent::Press(Key::kH), InputEvent::Text(U'h', true)},
       "- c104"},
      {"Alt+X and the x the window still typed",
       {InputEvent::Press(Key::kX, mod::kAlt), InputEvent::Text(U'x', true)},
       "e45 -"},
      {"Alt+; gives nothing, nor does its text",
       {InputEvent::Press(Key::kSemicolon, mod::kAlt), InputEvent::Text(U';', true)},
       "- -"},
      {"AltGr+Q and the @ it typed",
       {InputEvent::Press(Key::kQ, mod::kAltGr), InputEvent::Text(U'@', true)},
       "- c64"},
      {"Alt+X in a terminal, then x typed on its own",
       {InputEvent::Press(Key::kX, mod::kAlt), InputEvent::Text(U'x')},
       "e45 c120"},
      {"ESC and a comma typed after it",
       {InputEvent::Press(Key::kEscape), InputEvent::Text(U',', true)},
       "c27 c44"},
      {"only the first character after the key is its own",
       {InputEvent::Press(Key::kX, mod::kAlt), InputEvent::Text(U'x', true),
        InputEvent::Text(U'y', true)},
       "e45 - c121"},
      {"mouse buttons and quit requests are no keys",
       {InputEvent::Buttons(1), InputEvent::Quit()},
       "- -"},
  };
  for (const Case& c : cases) {
    // A new translator for each case, because what a text event gives depends on the key before
    // it, and a key left over from one case could swallow text in the next.
    pc::KeyTranslator translator;
    std::string got;
    for (const InputEvent& e : c.events) {
      // Describe gives at least "-", so an empty string here can only mean the first event.
      if (!got.empty()) got += ' ';
      got += Describe(translator.Translate(e));
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

}  // namespace
