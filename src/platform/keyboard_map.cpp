#include "platform/keyboard_map.hpp"

#include <array>

#include "base/cp437.hpp"

namespace pc {
namespace {

using host::Key;
namespace modifier = host::modifier;

// One cell of the table.
struct Entry {
  enum class Kind : std::uint8_t {
    kNothing,   // the keyboard service gave nothing
    kText,      // the key's typed text brings its character
    kChar,      // character `code`
    kExtended,  // 0 and scan code `code`
    kQuit,
  };
  Kind kind = Kind::kNothing;
  std::uint8_t code = 0;
};

constexpr Entry N{};
constexpr Entry T{Entry::Kind::kText, 0};
constexpr Entry Q{Entry::Kind::kQuit, 0};
constexpr Entry C(std::uint8_t c) {
  return {Entry::Kind::kChar, c};
}
constexpr Entry E(std::uint8_t scan) {
  return {Entry::Kind::kExtended, scan};
}

struct Row {
  Key key;
  Entry plain, shift, ctrl, alt;
};

// Every key with what it gives alone, with Shift, with Ctrl and with Alt. The
// keypad's digits stand for the cursor keys here; Num Lock and Shift decide
// between the two (KeypadTwin).
// clang-format off
constexpr Row kRows[] = {
    {Key::kA, T, T, C(1), E(30)},  {Key::kB, T, T, C(2), E(48)},  {Key::kC, T, T, Q, E(46)},
    {Key::kD, T, T, C(4), E(32)},  {Key::kE, T, T, C(5), E(18)},  {Key::kF, T, T, C(6), E(33)},
    {Key::kG, T, T, C(7), E(34)},  {Key::kH, T, T, C(8), E(35)},  {Key::kI, T, T, C(9), E(23)},
    {Key::kJ, T, T, C(10), E(36)}, {Key::kK, T, T, C(11), E(37)}, {Key::kL, T, T, C(12), E(38)},
    {Key::kM, T, T, C(13), E(50)}, {Key::kN, T, T, C(14), E(49)}, {Key::kO, T, T, C(15), E(24)},
    {Key::kP, T, T, C(16), E(25)}, {Key::kQ, T, T, C(17), E(16)}, {Key::kR, T, T, C(18), E(19)},
    {Key::kS, T, T, C(19), E(31)}, {Key::kT, T, T, C(20), E(20)}, {Key::kU, T, T, C(21), E(22)},
    {Key::kV, T, T, C(22), E(47)}, {Key::kW, T, T, C(23), E(17)}, {Key::kX, T, T, C(24), E(45)},
    {Key::kY, T, T, C(25), E(21)}, {Key::kZ, T, T, C(26), E(44)},
    {Key::k1, T, T, N, E(120)},    {Key::k2, T, T, E(3), E(121)}, {Key::k3, T, T, N, E(122)},
    {Key::k4, T, T, N, E(123)},    {Key::k5, T, T, N, E(124)},    {Key::k6, T, T, C(30), E(125)},
    {Key::k7, T, T, N, E(126)},    {Key::k8, T, T, N, E(127)},    {Key::k9, T, T, N, E(128)},
    {Key::k0, T, T, N, E(129)},
    {Key::kMinus, T, T, C(31), E(130)},     {Key::kEquals, T, T, N, E(131)},
    {Key::kLeftBracket, T, T, C(27), N},    {Key::kRightBracket, T, T, C(29), N},
    {Key::kBackslash, T, T, C(28), N},      {Key::kSemicolon, T, T, N, N},
    {Key::kApostrophe, T, T, N, N},         {Key::kGrave, T, T, N, N},
    {Key::kComma, T, T, N, N},              {Key::kPeriod, T, T, N, N},
    {Key::kSlash, T, T, N, N},              {Key::kSpace, T, T, C(32), C(32)},
    {Key::kF1, E(59), E(84), E(94), E(104)},  {Key::kF2, E(60), E(85), E(95), E(105)},
    {Key::kF3, E(61), E(86), E(96), E(106)},  {Key::kF4, E(62), E(87), E(97), E(107)},
    {Key::kF5, E(63), E(88), E(98), E(108)},  {Key::kF6, E(64), E(89), E(99), E(109)},
    {Key::kF7, E(65), E(90), E(100), E(110)}, {Key::kF8, E(66), E(91), E(101), E(111)},
    {Key::kF9, E(67), E(92), E(102), E(112)}, {Key::kF10, E(68), E(93), E(103), E(113)},
    {Key::kF11, N, N, N, N},                  {Key::kF12, N, N, N, N},
    {Key::kEscape, C(27), C(27), C(27), N},   {Key::kEnter, C(13), C(13), C(10), N},
    {Key::kKeypadEnter, C(13), C(13), C(10), N},
    {Key::kBackspace, C(8), C(8), C(127), N}, {Key::kTab, C(9), E(15), N, N},
    {Key::kUp, E(72), E(72), N, N},           {Key::kDown, E(80), E(80), N, N},
    {Key::kLeft, E(75), E(75), E(115), N},    {Key::kRight, E(77), E(77), E(116), N},
    {Key::kHome, E(71), E(71), E(119), N},    {Key::kEnd, E(79), E(79), E(117), N},
    {Key::kPageUp, E(73), E(73), E(132), N},  {Key::kPageDown, E(81), E(81), E(118), N},
    {Key::kInsert, E(82), E(82), N, N},       {Key::kDelete, E(83), E(83), N, N},
    {Key::kKeypad5, N, N, N, N},
    {Key::kKeypadPlus, T, T, N, N},           {Key::kKeypadMinus, T, T, N, N},
    {Key::kKeypadMultiply, T, T, N, N},       {Key::kKeypadDivide, T, T, N, N},
    {Key::kPause, N, N, Q, N},
};
// clang-format on

bool IsKeypadDigit(Key key) {
  return key >= Key::kKeypad0 && key <= Key::kKeypadPeriod;
}

// The cursor key a keypad key is when it does not type its digit.
Key KeypadTwin(Key key) {
  switch (key) {
    case Key::kKeypad0:
      return Key::kInsert;
    case Key::kKeypad1:
      return Key::kEnd;
    case Key::kKeypad2:
      return Key::kDown;
    case Key::kKeypad3:
      return Key::kPageDown;
    case Key::kKeypad4:
      return Key::kLeft;
    case Key::kKeypad6:
      return Key::kRight;
    case Key::kKeypad7:
      return Key::kHome;
    case Key::kKeypad8:
      return Key::kUp;
    case Key::kKeypad9:
      return Key::kPageUp;
    case Key::kKeypadPeriod:
      return Key::kDelete;
    default:
      return key;
  }
}

const Row* FindRow(Key key) {
  for (const Row& row : kRows)
    if (row.key == key) return &row;
  return nullptr;
}

// Whether the key types a character of its own where no Ctrl or Alt is held.
bool TypesText(Key key) {
  const Row* row = FindRow(key);
  return IsKeypadDigit(key) || (row != nullptr && row->plain.kind == Entry::Kind::kText);
}

KeyMeaning MeaningOf(Entry entry) {
  switch (entry.kind) {
    case Entry::Kind::kChar:
      return KeyMeaning::Stroke(KeyStroke::Char(entry.code));
    case Entry::Kind::kExtended:
      return KeyMeaning::Stroke(KeyStroke::Extended(entry.code));
    case Entry::Kind::kQuit:
      return KeyMeaning::Quit();
    case Entry::Kind::kNothing:
    case Entry::Kind::kText:
      break;
  }
  return KeyMeaning::Nothing();
}

// The table's cell for `key`; the keypad resolved first.
Entry Lookup(const host::KeyEvent& key) {
  const bool shift = (key.modifiers & modifier::kShift) != 0;
  Key k = key.key;
  if (IsKeypadDigit(k)) {
    // Num Lock makes the keypad type digits; Shift turns that round.
    const bool digits = ((key.modifiers & modifier::kNumLock) != 0) != shift;
    if (digits) return (key.modifiers & (modifier::kCtrl | modifier::kAlt)) != 0 ? N : T;
    k = KeypadTwin(k);
  }
  const Row* row = FindRow(k);
  if (row == nullptr) return N;
  // AltGr types the layout's third characters; on a key that types nothing it
  // counts as Alt.
  if ((key.modifiers & modifier::kAltGr) != 0 && row->plain.kind == Entry::Kind::kText) return T;
  // The BIOS looks at Alt first, then Ctrl, then Shift.
  if ((key.modifiers & (modifier::kAlt | modifier::kAltGr)) != 0) return row->alt;
  if ((key.modifiers & modifier::kCtrl) != 0) return row->ctrl;
  if (shift) return row->shift;
  return row->plain;
}

}  // namespace

KeyMeaning MeaningOfKey(const host::KeyEvent& key) {
  const KeyMeaning meaning = MeaningOf(Lookup(key));
  // Holding Ctrl+C or Ctrl+Break down asks once.
  if (meaning.kind == KeyMeaning::Kind::kQuit && key.repeat) return KeyMeaning::Nothing();
  return meaning;
}

KeyMeaning MeaningOfText(char32_t c) {
  // Control characters are keys (Enter, Tab, ...), never text.
  if (c < 0x20 || c == 0x7F) return KeyMeaning::Nothing();
  const std::uint8_t code = base::UnicodeToCp437(c);
  if (code == 0) return KeyMeaning::Nothing();
  return KeyMeaning::Stroke(KeyStroke::Char(code));
}

KeyMeaning KeyTranslator::Translate(const host::InputEvent& event) {
  switch (event.kind) {
    case host::InputEvent::Kind::kKey: {
      const Entry entry = Lookup(event.key);
      key_text_used_ = TypesText(event.key.key) && entry.kind != Entry::Kind::kText;
      return MeaningOfKey(event.key);
    }
    case host::InputEvent::Kind::kText: {
      const bool used = key_text_used_ && event.text_of_key;
      key_text_used_ = false;
      return used ? KeyMeaning::Nothing() : MeaningOfText(event.text);
    }
    default:
      return KeyMeaning::Nothing();
  }
}

}  // namespace pc
