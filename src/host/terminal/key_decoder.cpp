#include "host/terminal/key_decoder.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "base/utf8.hpp"

namespace host {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
// Longest escape sequence we wait for; anything longer is garbage and dropped.
constexpr std::size_t kLongestSequence = 32;

// The arrows in the order rxvt's final letters a..d give them.
constexpr Key kArrows[] = {Key::kUp, Key::kDown, Key::kRight, Key::kLeft};

// Modifier bits as xterm encodes them in a parameter (value - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

std::uint8_t Modifiers(int xterm) {
  std::uint8_t m = 0;
  if ((xterm & kShift) != 0) m |= modifier::kShift;
  if ((xterm & (kAlt | kMeta)) != 0) m |= modifier::kAlt;
  if ((xterm & kCtrl) != 0) m |= modifier::kCtrl;
  return m;
}

Key Offset(Key first, int n) {
  return static_cast<Key>(static_cast<int>(first) + n);
}

// The key of a US keyboard that types the punctuation `c`, and whether with Shift.
std::optional<std::pair<Key, bool>> KeyOfPunctuation(std::uint8_t c) {
  constexpr std::string_view kPlain = " `-=[]\\;',./";
  constexpr std::string_view kShifted = "~_+{}|:\"<>?";
  constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";
  constexpr Key kPlainKeys[] = {Key::kSpace,     Key::kGrave,       Key::kMinus,
                                Key::kEquals,    Key::kLeftBracket, Key::kRightBracket,
                                Key::kBackslash, Key::kSemicolon,   Key::kApostrophe,
                                Key::kComma,     Key::kPeriod,      Key::kSlash};
  if (const auto at = kPlain.find(static_cast<char>(c)); at != std::string_view::npos)
    return std::pair{kPlainKeys[at], false};
  // Shifted, the same keys from the grave accent on.
  if (const auto at = kShifted.find(static_cast<char>(c)); at != std::string_view::npos)
    return std::pair{kPlainKeys[at + 1], true};
  if (const auto at = kShiftedDigits.find(static_cast<char>(c)); at != std::string_view::npos)
    return std::pair{Offset(Key::k0, static_cast<int>(at)), true};
  return std::nullopt;
}

// The key that ESC and `c` stand for: Alt held with the key that sends `c`
// (a terminal that makes Alt "send escape" puts ESC before the key's byte).
std::optional<InputEvent> AltKey(std::uint8_t c) {
  if (c >= 'a' && c <= 'z') return InputEvent::Press(Offset(Key::kA, c - 'a'), modifier::kAlt);
  if (c >= 'A' && c <= 'Z')
    return InputEvent::Press(Offset(Key::kA, c - 'A'), modifier::kAlt | modifier::kShift);
  if (c >= '0' && c <= '9') return InputEvent::Press(Offset(Key::k0, c - '0'), modifier::kAlt);
  if (c == '-') return InputEvent::Press(Key::kMinus, modifier::kAlt);
  if (c == '=') return InputEvent::Press(Key::kEquals, modifier::kAlt);
  if (c < 0x20 || c == 0x7F) {
    InputEvent control = KeyOfControlByte(c);  // Enter, Backspace, Tab, Ctrl+letter
    control.key.modifiers |= modifier::kAlt;
    return control;
  }
  if (const auto key = KeyOfPunctuation(c))
    return InputEvent::Press(key->first,
                             key->second ? modifier::kAlt | modifier::kShift : modifier::kAlt);
  return std::nullopt;
}

}  // namespace

InputEvent KeyOfControlByte(std::uint8_t b) {
  switch (b) {
    case 0x00:
      return InputEvent::Press(Key::k2, modifier::kCtrl);  // Ctrl+Space, Ctrl+@
    case 0x08:
    case 0x7F:
      return InputEvent::Press(Key::kBackspace);
    case 0x09:
      return InputEvent::Press(Key::kTab);
    case 0x0A:
      return InputEvent::Press(Key::kEnter, modifier::kCtrl);
    case 0x0D:
      return InputEvent::Press(Key::kEnter);
    case 0x1B:
      return InputEvent::Press(Key::kEscape);
    case 0x1C:
      return InputEvent::Press(Key::kBackslash, modifier::kCtrl);
    case 0x1D:
      return InputEvent::Press(Key::kRightBracket, modifier::kCtrl);
    case 0x1E:
      return InputEvent::Press(Key::k6, modifier::kCtrl);
    case 0x1F:
      return InputEvent::Press(Key::kMinus, modifier::kCtrl);
    default:
      return InputEvent::Press(Offset(Key::kA, b - 1), modifier::kCtrl);
  }
}

namespace {

class Decoder {
 public:
  Decoder(std::string_view bytes, std::uint8_t buttons) : bytes_(bytes) { out_.buttons = buttons; }

  DecodedInput Run(bool escape_delay_over) {
    escape_delay_over_ = escape_delay_over;
    std::size_t i = 0;
    while (i < bytes_.size()) {
      const std::uint8_t b = At(i);
      std::size_t length = 1;
      if (b == kEsc) {
        length = Escape(i);
      } else if (b >= 0x80) {
        length = Utf8(i);
      } else {
        Control(b);
      }
      if (length == 0) {  // unfinished: wait for the rest, or take it as typed
        if (!escape_delay_over) break;
        length = 1;  // an unfinished UTF-8 character is dropped
        if (b == kEsc) length = EscapeAlone(i);
      }
      i += length;
    }
    out_.used = i;
    return std::move(out_);
  }

 private:
  std::uint8_t At(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
  void Push(InputEvent event) { out_.events.push_back(event); }
  void Press(Key key, int xterm_modifiers = 0) {
    Push(InputEvent::Press(key, Modifiers(xterm_modifiers)));
  }
  void Escape() { Push(InputEvent::Press(Key::kEscape)); }

  void Control(std::uint8_t b) {
    if (b >= 0x20 && b < 0x7F)
      Push(InputEvent::Text(b));
    else
      Push(KeyOfControlByte(b));
  }

  // Returns the length of the sequence at `i` (an ESC), or 0 when it is unfinished.
  std::size_t Escape(std::size_t i) {
    if (i + 1 >= bytes_.size()) return 0;
    const std::uint8_t next = At(i + 1);
    if (next == '[') return Csi(i);
    if (next == 'O') return Ss3(i);
    if (next == kEsc) return AltEscape(i);
    if (next >= 0x80) {
      // Alt with a key that types a character beyond ASCII: the window too
      // gives the character alone.
      const std::size_t length = Utf8(i + 1);
      return length == 0 ? 0 : length + 1;
    }
    if (const auto alt = AltKey(next)) {
      Push(*alt);
      return 2;
    }
    // ESC followed by anything else: the ESC key, and the next byte on its own.
    Escape();
    return 1;
  }

  // An ESC at `i` that no more bytes followed within the escape delay: the
  // ESC key, or Alt with the one byte after it that began no sequence after
  // all (Alt+[ sends ESC [, Alt+Shift+O ESC O). Returns the length taken.
  std::size_t EscapeAlone(std::size_t i) {
    if (i + 2 == bytes_.size()) {
      if (const auto alt = AltKey(At(i + 1))) {
        Push(*alt);
        return 2;
      }
    }
    Escape();
    return 1;
  }

  // ESC ESC at `i`: Alt+Esc, or Alt held with a key that sends a sequence
  // of its own (ESC ESC [ A: Alt+Up).
  std::size_t AltEscape(std::size_t i) {
    if (i + 2 >= bytes_.size()) {
      if (!escape_delay_over_) return 0;
      Push(InputEvent::Press(Key::kEscape, modifier::kAlt));
      return 2;
    }
    const std::uint8_t third = At(i + 2);
    if (third != '[' && third != 'O') {
      Push(InputEvent::Press(Key::kEscape, modifier::kAlt));
      return 2;
    }
    const std::size_t first_event = out_.events.size();
    const std::size_t length = third == '[' ? Csi(i + 1) : Ss3(i + 1);
    if (length == 0) return 0;
    for (std::size_t e = first_event; e < out_.events.size(); ++e)
      if (out_.events[e].kind == InputEvent::Kind::kKey)
        out_.events[e].key.modifiers |= modifier::kAlt;
    return length + 1;
  }

  // ESC O [modifier digits] final: the keypad and function keys in application mode.
  std::size_t Ss3(std::size_t i) {
    std::size_t j = i + 2;
    int modifier = 0;
    // The number is capped as CSI parameters are: only 1..16 mean anything.
    while (j < bytes_.size() && At(j) >= '0' && At(j) <= '9' && j - i < kLongestSequence) {
      if (modifier < 100000) modifier = modifier * 10 + (At(j) - '0');
      ++j;
    }
    if (j >= bytes_.size()) return 0;
    const std::uint8_t final = At(j);
    const int modifiers = modifier > 1 ? modifier - 1 : 0;
    if (!SharedFinal(final, modifiers)) {
      if (final == 'M') {
        Press(Key::kKeypadEnter);
      } else if (final >= 'j' && final <= 'y') {
        Push(InputEvent::Text(static_cast<char32_t>("*+,-./0123456789"[final - 'j'])));
      } else if (final == 'X') {
        Push(InputEvent::Text(U'='));
      } else if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl+arrow
        Press(kArrows[final - 'a'], kCtrl);
      }
    }
    return j + 1 - i;
  }

  // Finals that CSI and SS3 share: arrows, Home, End and F1..F4.
  bool SharedFinal(std::uint8_t final, int modifiers) {
    switch (final) {
      case 'A':
        Press(Key::kUp, modifiers);
        return true;
      case 'B':
        Press(Key::kDown, modifiers);
        return true;
      case 'C':
        Press(Key::kRight, modifiers);
        return true;
      case 'D':
        Press(Key::kLeft, modifiers);
        return true;
      case 'H':
        Press(Key::kHome, modifiers);
        return true;
      case 'F':
        Press(Key::kEnd, modifiers);
        return true;
      case 'P':
        Press(Key::kF1, modifiers);
        return true;
      case 'Q':
        Press(Key::kF2, modifiers);
        return true;
      case 'R':
        Press(Key::kF3, modifiers);
        return true;
      case 'S':
        Press(Key::kF4, modifiers);
        return true;
      default:
        return false;
    }
  }

  std::size_t Csi(std::size_t i) {
    std::size_t j = i + 2;
    if (j >= bytes_.size()) return 0;
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (At(j) == '[') {
      if (j + 1 >= bytes_.size()) return 0;
      const std::uint8_t letter = At(j + 1);
      if (letter >= 'A' && letter <= 'E') Press(Offset(Key::kF1, letter - 'A'));
      return j + 2 - i;
    }
    // X10 mouse report: ESC [ M and three bytes.
    if (At(j) == 'M') {
      if (j + 3 >= bytes_.size()) return 0;
      X10Mouse(static_cast<std::uint8_t>(At(j + 1) - 32));
      return j + 4 - i;
    }
    const std::size_t parameters_start = j;
    // rxvt ends its Shift-modified keys with '$', which is otherwise an
    // intermediate byte; no terminal sends intermediates with keys.
    while (j < bytes_.size() && At(j) >= 0x20 && At(j) <= 0x3F && At(j) != '$') ++j;
    if (j - i > kLongestSequence) return j - i;  // garbage: dropped
    if (j >= bytes_.size()) return 0;
    const std::uint8_t final = At(j);
    // A byte that cannot be in a sequence ends it; the sequence is dropped and
    // that byte is read again on its own.
    if ((final < 0x40 || final > 0x7E) && final != '$') return j - i;
    CsiKey(bytes_.substr(parameters_start, j - parameters_start), final);
    return j + 1 - i;
  }

  void CsiKey(std::string_view parameters, std::uint8_t final) {
    const char marker = parameters.empty() ? '\0' : parameters.front();
    if (marker == '<') {
      if (final == 'M' || final == 'm') SgrMouse(Numbers(parameters.substr(1)), final == 'M');
      return;
    }
    if (marker == '?' || marker == '>' || marker == '=') return;  // reports we never asked for
    const std::array<int, 2> numbers = Numbers(parameters);
    const int modifiers = numbers[1] > 1 ? numbers[1] - 1 : 0;
    if (SharedFinal(final, modifiers)) return;
    switch (final) {
      case 'Z':
        Press(Key::kTab, kShift);
        return;
      case 'a':
      case 'b':
      case 'c':
      case 'd': {  // rxvt: Shift+arrow
        Press(kArrows[final - 'a'], kShift);
        return;
      }
      case '~':
        TildeKey(numbers[0], modifiers);
        return;
      case '^':  // rxvt: with Ctrl
        TildeKey(numbers[0], kCtrl);
        return;
      case '$':  // rxvt: with Shift
        TildeKey(numbers[0], kShift);
        return;
      default:
        return;  // focus reports, keypad 5 and the like: nothing on the PC
    }
  }

  void TildeKey(int number, int modifiers) {
    std::optional<Key> key;
    switch (number) {
      case 1:
      case 7:
        key = Key::kHome;
        break;
      case 2:
        key = Key::kInsert;
        break;
      case 3:
        key = Key::kDelete;
        break;
      case 4:
      case 8:
        key = Key::kEnd;
        break;
      case 5:
        key = Key::kPageUp;
        break;
      case 6:
        key = Key::kPageDown;
        break;
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
        key = Offset(Key::kF1, number - 11);
        break;
      case 17:
      case 18:
      case 19:
      case 20:
      case 21:
        key = Offset(Key::kF6, number - 17);
        break;
      case 23:
        key = Key::kF11;
        break;
      case 24:
        key = Key::kF12;
        break;
      // rxvt sends Shift+F3..F10 as the VT220's F13..F20.
      case 25:
      case 26:
        key = Offset(Key::kF3, number - 25);
        modifiers |= kShift;
        break;
      case 28:
      case 29:
        key = Offset(Key::kF5, number - 28);
        modifiers |= kShift;
        break;
      case 31:
      case 32:
      case 33:
      case 34:
        key = Offset(Key::kF7, number - 31);
        modifiers |= kShift;
        break;
      default:
        break;  // bracketed paste marks (200, 201) and keys the PC has not
    }
    if (key) Press(*key, modifiers);
  }

  // The first two numbers of a parameter list such as "1;5"; missing ones are 0.
  static std::array<int, 2> Numbers(std::string_view parameters) {
    std::array<int, 3> numbers{};
    std::size_t index = 0;
    for (const char c : parameters) {
      if (c == ';' || c == ':') {
        if (++index >= numbers.size()) break;
      } else if (c >= '0' && c <= '9' && numbers[index] < 100000) {
        numbers[index] = numbers[index] * 10 + (c - '0');
      }
    }
    return {numbers[0], numbers[1]};
  }

  static std::uint8_t ButtonBit(int code) {
    switch (code & 3) {
      case 0:
        return kLeftButton;
      case 1:
        return kMiddleButton;
      case 2:
        return kRightButton;
      default:
        return 0;
    }
  }

  void SetButtons(std::uint8_t buttons) {
    if (buttons == out_.buttons) return;
    out_.buttons = buttons;
    Push(InputEvent::Buttons(buttons));
  }

  // ESC [ < code ; column ; row M (pressed) or m (released).
  void SgrMouse(std::array<int, 2> numbers, bool pressed) {
    const int code = numbers[0];
    if ((code & (32 | 64 | 128)) != 0) return;  // motion, wheel, extra buttons
    const std::uint8_t bit = ButtonBit(code);
    SetButtons(static_cast<std::uint8_t>(pressed ? out_.buttons | bit : out_.buttons & ~bit));
  }

  // ESC [ M code column row: a release does not say which button.
  void X10Mouse(std::uint8_t code) {
    if ((code & (32 | 64 | 128)) != 0) return;
    if ((code & 3) == 3)
      SetButtons(0);
    else
      SetButtons(static_cast<std::uint8_t>(out_.buttons | ButtonBit(code)));
  }

  // Returns the length of the UTF-8 character at `i`, or 0 when it is unfinished.
  std::size_t Utf8(std::size_t i) {
    const base::Utf8Char decoded = base::DecodeUtf8(bytes_.substr(i));
    switch (decoded.result) {
      case base::Utf8Char::Result::kIncomplete:
        return 0;
      case base::Utf8Char::Result::kInvalid:
        return decoded.length;  // dropped
      case base::Utf8Char::Result::kChar:
        break;
    }
    Push(InputEvent::Text(decoded.code_point));
    return decoded.length;
  }

  std::string_view bytes_;
  bool escape_delay_over_ = false;
  DecodedInput out_;
};

}  // namespace

DecodedInput DecodeTerminalInput(std::string_view bytes, bool escape_delay_over,
                                 std::uint8_t buttons) {
  return Decoder(bytes, buttons).Run(escape_delay_over);
}

}  // namespace host
