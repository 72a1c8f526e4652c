#include "host/terminal/key_decoder.hpp"

#include <array>
#include <optional>

#include "base/cp437.hpp"
#include "base/utf8.hpp"

namespace host {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCtrlC = 0x03;
// Longest escape sequence we wait for; anything longer is garbage and dropped.
constexpr std::size_t kLongestSequence = 32;

// The keys that terminals send as escape sequences, with the codes the PC
// keyboard gives them alone and with Shift, Ctrl or Alt held.
// clang-format off
enum class Named {
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
};
// clang-format on
struct PcCodes {
  std::uint8_t plain, shift, ctrl, alt;
};
// clang-format off
constexpr std::array<PcCodes, 22> kPcCodes = {{
    {59, 84, 94, 104}, {60, 85, 95, 105}, {61, 86, 96, 106}, {62, 87, 97, 107},
    {63, 88, 98, 108}, {64, 89, 99, 109}, {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
    // The grey cursor keys give their plain codes with Shift, as on the PC.
    {72, 72, 141, 152}, {80, 80, 145, 160}, {75, 75, 115, 155}, {77, 77, 116, 157},
    {71, 71, 119, 151}, {79, 79, 117, 159}, {73, 73, 132, 153}, {81, 81, 118, 161},
    {82, 82, 146, 162}, {83, 83, 147, 163},
}};
// clang-format on

// Modifier bits as xterm encodes them in a parameter (value - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

InputEvent NamedKey(Named key, int modifiers) {
  const PcCodes& codes = kPcCodes[static_cast<std::size_t>(key)];
  std::uint8_t scan = codes.plain;
  if ((modifiers & (kAlt | kMeta)) != 0)
    scan = codes.alt;
  else if ((modifiers & kCtrl) != 0)
    scan = codes.ctrl;
  else if ((modifiers & kShift) != 0)
    scan = codes.shift;
  return InputEvent::Key(KeyStroke::Extended(scan));
}

// Alt+letter and Alt+digit as the PC codes them (the scan code of the key).
std::optional<std::uint8_t> AltScanCode(std::uint8_t c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::uint8_t kRowStart[] = {16, 30, 44};
  if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
  for (std::size_t row = 0; row < 3; ++row) {
    const auto at = kRows[row].find(static_cast<char>(c));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(kRowStart[row] + at);
  }
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return std::nullopt;
}

class Decoder {
 public:
  Decoder(std::string_view bytes, std::uint8_t buttons) : bytes_(bytes) { out_.buttons = buttons; }

  DecodedInput Run(bool escape_delay_over) {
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
        if (b == kEsc) Key(kEsc);
        length = 1;  // an unfinished UTF-8 character is dropped
      }
      i += length;
    }
    out_.used = i;
    return std::move(out_);
  }

 private:
  std::uint8_t At(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
  void Key(std::uint8_t c) { out_.events.push_back(InputEvent::Key(KeyStroke::Char(c))); }
  void Extended(std::uint8_t scan) {
    out_.events.push_back(InputEvent::Key(KeyStroke::Extended(scan)));
  }
  void Push(InputEvent event) { out_.events.push_back(event); }

  void Control(std::uint8_t b) {
    if (b == kCtrlC) {
      Push(InputEvent::Quit());
    } else if (b == 0x7F) {
      Key(8);  // Backspace
    } else if (b == 0x00) {
      Extended(3);  // Ctrl+Space / Ctrl+@, the PC's Ctrl+2
    } else {
      Key(b);  // printable ASCII, and Ctrl+letter, Enter, Tab, Backspace as they are
    }
  }

  // Returns the length of the sequence at `i` (an ESC), or 0 when it is unfinished.
  std::size_t Escape(std::size_t i) {
    if (i + 1 >= bytes_.size()) return 0;
    const std::uint8_t next = At(i + 1);
    if (next == '[') return Csi(i);
    if (next == 'O') return Ss3(i);
    if (const auto alt = AltScanCode(next)) {
      Extended(*alt);
      return 2;
    }
    // ESC followed by anything else: the ESC key, and the next byte on its own.
    Key(kEsc);
    return 1;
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
        Key(13);  // keypad Enter
      } else if (final >= 'j' && final <= 'y') {
        Key(static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j']));
      } else if (final == 'X') {
        Key('=');
      } else if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl+arrow
        static constexpr Named kArrows[] = {Named::kUp, Named::kDown, Named::kRight, Named::kLeft};
        Push(NamedKey(kArrows[final - 'a'], kCtrl));
      }
    }
    return j + 1 - i;
  }

  // Finals that CSI and SS3 share: arrows, Home, End and F1..F4.
  bool SharedFinal(std::uint8_t final, int modifiers) {
    switch (final) {
      case 'A':
        Push(NamedKey(Named::kUp, modifiers));
        return true;
      case 'B':
        Push(NamedKey(Named::kDown, modifiers));
        return true;
      case 'C':
        Push(NamedKey(Named::kRight, modifiers));
        return true;
      case 'D':
        Push(NamedKey(Named::kLeft, modifiers));
        return true;
      case 'H':
        Push(NamedKey(Named::kHome, modifiers));
        return true;
      case 'F':
        Push(NamedKey(Named::kEnd, modifiers));
        return true;
      case 'P':
        Push(NamedKey(Named::kF1, modifiers));
        return true;
      case 'Q':
        Push(NamedKey(Named::kF2, modifiers));
        return true;
      case 'R':
        Push(NamedKey(Named::kF3, modifiers));
        return true;
      case 'S':
        Push(NamedKey(Named::kF4, modifiers));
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
      if (letter >= 'A' && letter <= 'E')
        Push(NamedKey(static_cast<Named>(static_cast<int>(Named::kF1) + (letter - 'A')), 0));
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
        Extended(15);  // Shift+Tab
        return;
      case 'a':
      case 'b':
      case 'c':
      case 'd': {  // rxvt: Shift+arrow
        static constexpr Named kArrows[] = {Named::kUp, Named::kDown, Named::kRight, Named::kLeft};
        Push(NamedKey(kArrows[final - 'a'], kShift));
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
    std::optional<Named> key;
    switch (number) {
      case 1:
      case 7:
        key = Named::kHome;
        break;
      case 2:
        key = Named::kInsert;
        break;
      case 3:
        key = Named::kDelete;
        break;
      case 4:
      case 8:
        key = Named::kEnd;
        break;
      case 5:
        key = Named::kPageUp;
        break;
      case 6:
        key = Named::kPageDown;
        break;
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
        key = static_cast<Named>(static_cast<int>(Named::kF1) + number - 11);
        break;
      case 17:
      case 18:
      case 19:
      case 20:
      case 21:
        key = static_cast<Named>(static_cast<int>(Named::kF6) + number - 17);
        break;
      case 23:
        key = Named::kF11;
        break;
      case 24:
        key = Named::kF12;
        break;
      // rxvt sends Shift+F3..F10 as the VT220's F13..F20.
      case 25:
      case 26:
        key = static_cast<Named>(static_cast<int>(Named::kF3) + number - 25);
        modifiers |= kShift;
        break;
      case 28:
      case 29:
        key = static_cast<Named>(static_cast<int>(Named::kF5) + number - 28);
        modifiers |= kShift;
        break;
      case 31:
      case 32:
      case 33:
      case 34:
        key = static_cast<Named>(static_cast<int>(Named::kF7) + number - 31);
        modifiers |= kShift;
        break;
      default:
        break;  // bracketed paste marks (200, 201) and keys the PC has not
    }
    if (key) Push(NamedKey(*key, modifiers));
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
    if (const std::uint8_t code = base::UnicodeToCp437(decoded.code_point); code != 0) Key(code);
    return decoded.length;
  }

  std::string_view bytes_;
  DecodedInput out_;
};

}  // namespace

DecodedInput DecodeTerminalInput(std::string_view bytes, bool escape_delay_over,
                                 std::uint8_t buttons) {
  return Decoder(bytes, buttons).Run(escape_delay_over);
}

}  // namespace host
