#include "host/web/web_keys.hpp"

#include <iterator>
#include <optional>

#include "base/utf8.hpp"
#include "host/common/pad_keys.hpp"

namespace host::web {
namespace {

struct KeyName {
  std::string_view code;
  Key key;
};

constexpr KeyName kKeys[] = {
    {"Escape", Key::kEscape},
    {"Enter", Key::kEnter},
    {"Backspace", Key::kBackspace},
    {"Tab", Key::kTab},
    {"Space", Key::kSpace},
    {"Minus", Key::kMinus},
    {"Equal", Key::kEquals},
    {"BracketLeft", Key::kLeftBracket},
    {"BracketRight", Key::kRightBracket},
    {"Backslash", Key::kBackslash},
    {"Semicolon", Key::kSemicolon},
    {"Quote", Key::kApostrophe},
    {"Backquote", Key::kGrave},
    {"Comma", Key::kComma},
    {"Period", Key::kPeriod},
    {"Slash", Key::kSlash},
    {"ArrowUp", Key::kUp},
    {"ArrowDown", Key::kDown},
    {"ArrowLeft", Key::kLeft},
    {"ArrowRight", Key::kRight},
    {"Home", Key::kHome},
    {"End", Key::kEnd},
    {"PageUp", Key::kPageUp},
    {"PageDown", Key::kPageDown},
    {"Insert", Key::kInsert},
    {"Delete", Key::kDelete},
    {"NumpadDecimal", Key::kKeypadPeriod},
    {"NumpadEnter", Key::kKeypadEnter},
    {"NumpadAdd", Key::kKeypadPlus},
    {"NumpadSubtract", Key::kKeypadMinus},
    {"NumpadMultiply", Key::kKeypadMultiply},
    {"NumpadDivide", Key::kKeypadDivide},
    {"Pause", Key::kPause},
};

Key Offset(Key first, int n) {
  return static_cast<Key>(static_cast<int>(first) + n);
}

// "<prefix><n>" with n from `low` to `high` as n, else -1.
int Numbered(std::string_view code, std::string_view prefix, int low, int high) {
  if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return -1;
  int n = 0;
  for (const char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9' || n > 100) return -1;
    n = n * 10 + (c - '0');
  }
  return n >= low && n <= high ? n : -1;
}

Key KeyOf(std::string_view code, std::string_view key) {
  // A letter is the key the layout labels with it (on a French keyboard the
  // key at Q's place is A); `code` names it only where no letter is typed.
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return Offset(Key::kA, c - 'a');
    if (c >= 'A' && c <= 'Z') return Offset(Key::kA, c - 'A');
  }
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return Offset(Key::kA, code[3] - 'A');
  if (const int n = Numbered(code, "Digit", 0, 9); n >= 0) return Offset(Key::k0, n);
  if (const int n = Numbered(code, "Numpad", 0, 9); n >= 0) return Offset(Key::kKeypad0, n);
  if (const int n = Numbered(code, "F", 1, 12); n >= 0) return Offset(Key::kF1, n - 1);
  for (const KeyName& k : kKeys)
    if (k.code == code) return k.key;
  return Key::kNone;
}

// The character `key` types, if it is one (not "Enter", "Dead", ...).
char32_t TypedText(std::string_view key) {
  if (key.empty()) return 0;
  const base::Utf8Char c = base::DecodeUtf8(key);
  if (c.result != base::Utf8Char::Result::kChar || c.length != key.size()) return 0;
  // Control characters never come as text; Enter, Tab and the rest are keys.
  if (c.code_point < 0x20 || c.code_point == 0x7F) return 0;
  return c.code_point;
}

}  // namespace

PageKey MapPageKey(std::string_view code, std::string_view key, std::uint8_t modifiers,
                   bool repeat) {
  const bool ctrl = (modifiers & modifier::kCtrl) != 0;
  const bool alt = (modifiers & modifier::kAlt) != 0;
  if (code == "F11") return {PageKey::Action::kToggleFullscreen, {}, 0, false};
  if ((code == "Enter" || code == "NumpadEnter") && alt)
    return {PageKey::Action::kToggleFullscreen, {}, 0, false};
  if (code == "F12") return {PageKey::Action::kNone, {}, 0, true};  // the browser's tools

  const Key k = KeyOf(code, key);
  if (k == Key::kNone) return {PageKey::Action::kNone, {}, 0, ctrl};
  PageKey mapped{PageKey::Action::kKey, {k, modifiers, repeat}, 0, false};
  // With Ctrl or Alt (not AltGr) a key types nothing; its keystroke is the table's.
  if (!ctrl && !alt) mapped.text = TypedText(key);
  // Ctrl combinations are the browser's shortcuts too (Ctrl+W, Ctrl+T); F5 reloads.
  mapped.browser_keeps = ctrl || k == Key::kF5;
  return mapped;
}

PageKey MapPadButton(int standard_index) {
  using common::PadButton;
  // The standard layout's indices 6 and 7 are the triggers, which the map
  // leaves out like the other buttons without a key.
  constexpr std::optional<PadButton> kStandardLayout[] = {
      PadButton::kA,
      PadButton::kB,
      PadButton::kX,
      PadButton::kY,
      PadButton::kLeftShoulder,
      PadButton::kRightShoulder,
      std::nullopt,
      std::nullopt,
      PadButton::kBack,
      PadButton::kStart,
      PadButton::kLeftStick,
      PadButton::kRightStick,
      PadButton::kDpadUp,
      PadButton::kDpadDown,
      PadButton::kDpadLeft,
      PadButton::kDpadRight,
      PadButton::kGuide,
  };
  if (standard_index < 0 || standard_index >= static_cast<int>(std::size(kStandardLayout)))
    return {};
  const auto button = kStandardLayout[standard_index];
  const auto key = button ? common::PadButtonKey(*button) : std::nullopt;
  if (!key) return {};
  // Space types its space; the other keys of the map type nothing.
  return {PageKey::Action::kKey, {*key, 0, false}, *key == Key::kSpace ? U' ' : 0, false};
}

}  // namespace host::web
