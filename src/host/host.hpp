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

// A keystroke as the PC keyboard buffer holds it: a character, or character 0
// and the scan code of an extended key (F1..F10, arrows, Home, ...).
struct KeyStroke {
  std::uint8_t character = 0;
  std::uint8_t scan_code = 0;

  static KeyStroke Char(std::uint8_t c) { return {c, 0}; }
  static KeyStroke Extended(std::uint8_t scan) { return {0, scan}; }
  bool operator==(const KeyStroke&) const = default;
};

// Scan codes of the extended keys, as the PC BIOS delivers them.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF4 = 62;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
}  // namespace scan

// Mouse button bits as the mouse driver reports them.
inline constexpr std::uint8_t kLeftButton = 1;
inline constexpr std::uint8_t kRightButton = 2;
inline constexpr std::uint8_t kMiddleButton = 4;

struct InputEvent {
  enum class Kind {
    kKey,           // `key` was typed
    kMouseButtons,  // the buttons held down are now `buttons`
    kQuit,          // the user closed the window, pressed Ctrl+C, or a signal came
  };
  Kind kind = Kind::kKey;
  KeyStroke key;
  std::uint8_t buttons = 0;

  static InputEvent Key(KeyStroke k) { return {Kind::kKey, k, 0}; }
  static InputEvent Buttons(std::uint8_t b) { return {Kind::kMouseButtons, {}, b}; }
  static InputEvent Quit() { return {Kind::kQuit, {}, 0}; }
};

// What the program's screen shows at the moment. The pointers stay valid for the
// whole run (they point into the machine model), so a host may keep them.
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

  // Called once when the program has ended, with the last text screen it drew
  // (`text_screen_used` false when it never went full-screen in text mode).
  virtual void Finish(const ScreenView& last_text_screen, bool text_screen_used) {
    (void)last_text_screen;
    (void)text_screen_used;
  }
};

}  // namespace host
