#pragma once
// The one narrow interface between the PC machine model (platform/) and the
// modern world. A host provides time, input, a screen, a speaker, files and the
// facts about the running program; it never decides anything about the game.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_cell.hpp"
#include "host/files.hpp"

namespace host {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;
using base::kTextColumns;
using base::kTextRows;
// The plain screen types a host is shown (from the bottom library).
using base::Rgb;
using base::TextCell;

// A key of a modern keyboard, named by the key and not by what it types: the
// letters as the layout labels them, the digit row, the function keys, the
// cursor block and the keypad. What a key means to the program is decided
// by the platform, the same for every host.
// clang-format off
enum class Key : std::uint8_t {
  kNone,
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  k0, k1, k2, k3, k4, k5, k6, k7, k8, k9,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kEscape, kEnter, kBackspace, kTab, kSpace,
  kMinus, kEquals, kLeftBracket, kRightBracket, kBackslash, kSemicolon, kApostrophe,
  kGrave, kComma, kPeriod, kSlash,
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
  kKeypad0, kKeypad1, kKeypad2, kKeypad3, kKeypad4, kKeypad5, kKeypad6, kKeypad7,
  kKeypad8, kKeypad9, kKeypadPeriod, kKeypadEnter, kKeypadPlus, kKeypadMinus,
  kKeypadMultiply, kKeypadDivide,
  kPause,  // Pause/Break
};
// clang-format on

// Modifier bits held with a key.
namespace modifier {
inline constexpr std::uint8_t kShift = 1;
inline constexpr std::uint8_t kCtrl = 2;
inline constexpr std::uint8_t kAlt = 4;       // the left Alt, or any Alt where there is no AltGr
inline constexpr std::uint8_t kAltGr = 8;     // the key that types a layout's third characters
inline constexpr std::uint8_t kNumLock = 16;  // Num Lock is on
}  // namespace modifier

// A key going down, or repeating while held. Releases are not reported.
struct KeyEvent {
  Key key = Key::kNone;
  std::uint8_t modifiers = 0;
  bool repeat = false;
  bool operator==(const KeyEvent&) const = default;
};

// Mouse button bits as the mouse driver reports them.
inline constexpr std::uint8_t kLeftButton = 1;
inline constexpr std::uint8_t kRightButton = 2;
inline constexpr std::uint8_t kMiddleButton = 4;

struct InputEvent {
  enum class Kind {
    kKey,           // `key` went down or repeated
    kText,          // `text` was typed: one Unicode character (see `text_of_key`)
    kMouseButtons,  // the buttons held down are now `buttons`
    kQuit,          // the user closed the window, or a signal came
  };
  Kind kind = Kind::kKey;
  KeyEvent key;
  char32_t text = 0;
  // The text is what the key event just before it typed (a window reports a
  // key and then its text); false for text that came on its own (a terminal's
  // characters, an input method's).
  bool text_of_key = false;
  std::uint8_t buttons = 0;

  static InputEvent Press(KeyEvent k) { return {Kind::kKey, k, 0, false, 0}; }
  static InputEvent Press(Key k, std::uint8_t modifiers = 0) {
    return Press(KeyEvent{k, modifiers, false});
  }
  static InputEvent Text(char32_t c, bool of_key = false) {
    return {Kind::kText, {}, c, of_key, 0};
  }
  static InputEvent Buttons(std::uint8_t b) { return {Kind::kMouseButtons, {}, 0, false, b}; }
  static InputEvent Quit() { return {Kind::kQuit, {}, 0, false, 0}; }
};

struct ScreenView {
  enum class Mode { kText, kGraphics };
  Mode mode = Mode::kText;
  // Graphics: 640 x 480 palette indexes, row by row, and the 16 colours they show.
  const std::uint8_t* pixels = nullptr;
  std::array<Rgb, 16> palette{};
  // Text: 80 x 25 cells, row by row; cursor 0-based on the screen.
  const TextCell* cells = nullptr;
  int cursor_column = 0;
  int cursor_row = 0;
  bool cursor_visible = true;
};

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // --- time: a monotonic clock in milliseconds ---
  virtual std::int64_t NowMs() = 0;
  // Returns at the absolute time `deadline_ms` (at once when it has passed).
  virtual void SleepUntil(std::int64_t deadline_ms) = 0;
  // Blocks until an input event may be pending or `max_ms` have passed.
  virtual void WaitForEvent(int max_ms) = 0;
  virtual TimeOfDay LocalTime() = 0;

  // --- input ---
  // Appends every event that arrived since the last call.
  virtual void Pump(std::vector<InputEvent>& events) = 0;
  virtual bool HasMouse() = 0;

  // --- screen ---
  // The graphics driver number that a display would be detected as (9 for
  // VGA), or 0 when there is no display to draw on.
  virtual int DetectDisplay() = 0;
  virtual bool OpenGraphics() = 0;
  virtual void CloseGraphics() = 0;
  // Shows `screen`. A host may decline (too soon after the last present); it
  // returns false then and is asked again at the next pump.
  virtual bool Present(const ScreenView& screen) = 0;
  // Plain line output (code page 437 bytes, '\n' ends a line) written while
  // nothing full-screen has happened yet.
  virtual void WriteLineOutput(std::string_view cp437_bytes) = 0;
  // A run-time error report; plain ASCII.
  virtual void WriteErrorOutput(std::string_view text) = 0;

  // --- speaker: tone edges stamped with program time; 0 Hz is silence ---
  virtual void Tone(std::int64_t at_ms, int frequency_hz) = 0;

  // --- the program ---
  virtual std::string ProgramPath() = 0;
  // The command-line arguments; the list lives as long as the host.
  virtual const std::vector<std::string>& Arguments() = 0;
  virtual Files& files() = 0;
  // The directory where the user's programs keep their settings (on Linux
  // $XDG_CONFIG_HOME, else ~/.config), without a trailing '/'; empty when the
  // system names none. It need not exist yet.
  virtual std::string UserConfigHome() = 0;

  // Called once when the program has ended, with the last text screen it drew
  // (`text_screen_used` false when it never went full-screen in text mode).
  virtual void Finish(const ScreenView& last_text_screen, bool text_screen_used) {
    (void)last_text_screen;
    (void)text_screen_used;
  }
};

}  // namespace host
