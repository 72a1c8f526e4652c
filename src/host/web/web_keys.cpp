#include "host/web/web_keys.hpp"

#include "base/cp437.hpp"
#include "base/utf8.hpp"

namespace host::web {
namespace {

struct ExtendedKey {
  std::string_view key;  // KeyboardEvent.key: the keypad gives these too with Num Lock off
  std::uint8_t scan;
  std::uint8_t ctrl_scan;  // with Ctrl held, or 0 for the plain scan code
};

constexpr ExtendedKey kExtendedKeys[] = {
    {"Home", scan::kHome, 119},        {"ArrowUp", scan::kUp, 0},
    {"PageUp", scan::kPageUp, 132},    {"ArrowLeft", scan::kLeft, 115},
    {"ArrowRight", scan::kRight, 116}, {"End", scan::kEnd, 117},
    {"ArrowDown", scan::kDown, 0},     {"PageDown", scan::kPageDown, 118},
    {"Insert", scan::kInsert, 0},      {"Delete", scan::kDelete, 0},
};

PageKey Key(KeyStroke stroke) {
  return {PageKey::Action::kKey, stroke, false};
}

// "F1".."F10" as 1..10, otherwise 0.
int FunctionKeyNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 10 ? n : 0;
}

}  // namespace

PageKey MapPageKey(std::string_view code, std::string_view key, int modifiers) {
  const bool alt = (modifiers & modifier::kAlt) != 0;
  const bool ctrl = (modifiers & modifier::kCtrl) != 0;
  const bool shift = (modifiers & modifier::kShift) != 0;
  const bool meta = (modifiers & modifier::kMeta) != 0;

  // The system's and the browser's own shortcuts (Cmd+Q, Cmd+W) stay theirs.
  if (meta) return {PageKey::Action::kNone, {}, true};
  if (code == "F11") return {PageKey::Action::kToggleFullscreen, {}, false};
  if ((code == "Enter" || code == "NumpadEnter") && alt)
    return {PageKey::Action::kToggleFullscreen, {}, false};
  if ((code == "KeyC" && ctrl && !alt) || (code == "Pause" && ctrl))
    return {PageKey::Action::kQuit, {}, false};

  if (const int n = FunctionKeyNumber(code); n != 0) {
    // F1..F10 are 59..68; with Shift 84.., Ctrl 94.., Alt 104...
    const std::uint8_t base = alt ? 104 : ctrl ? 94 : shift ? 84 : scan::kF1;
    PageKey mapped = Key(KeyStroke::Extended(static_cast<std::uint8_t>(base + n - 1)));
    mapped.browser_keeps = n == 5;  // reload
    return mapped;
  }
  for (const ExtendedKey& k : kExtendedKeys) {
    if (key == k.key) {
      const std::uint8_t scan_code = ctrl && k.ctrl_scan != 0 ? k.ctrl_scan : k.scan;
      return Key(KeyStroke::Extended(scan_code));
    }
  }
  if (key == "Enter") return Key(KeyStroke::Char(ctrl ? 10 : 13));
  if (key == "Escape") return Key(KeyStroke::Char(27));
  if (key == "Backspace") return Key(KeyStroke::Char(ctrl ? 127 : 8));
  if (key == "Tab") return Key(shift ? KeyStroke::Extended(15) : KeyStroke::Char(9));

  // Ctrl with a letter types its control code (Ctrl+A is 1); the browser keeps
  // its shortcut as well (Ctrl+W, Ctrl+T).
  if (ctrl && !alt) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
      PageKey mapped = Key(KeyStroke::Char(static_cast<std::uint8_t>(code[3] - 'A' + 1)));
      mapped.browser_keeps = true;
      return mapped;
    }
    return {PageKey::Action::kNone, {}, true};
  }
  // A typed character: `key` is then that one character.
  if (key.empty()) return {};
  const base::Utf8Char typed = base::DecodeUtf8(key);
  if (typed.result != base::Utf8Char::Result::kChar || typed.length != key.size()) return {};
  if (typed.code_point < 0x20 || typed.code_point == 0x7F) return {};
  if (const std::uint8_t c = base::UnicodeToCp437(typed.code_point); c != 0)
    return Key(KeyStroke::Char(c));
  return {};
}

}  // namespace host::web
