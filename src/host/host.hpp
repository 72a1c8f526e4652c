#pragma once
// The one narrow interface between the PC machine model (platform/) and the
// modern world. A host provides time, input, a screen, a speaker, files and the
// facts about the running program, in the modern world's terms: is there a
// display, which key went down, why a file operation failed. Everything DOS-
// or PC-like (driver numbers, scan codes, DOS error numbers) is the platform's.
//
// The contract for every host:
// - Threads. The machine calls every method on one thread, the program's (the
//   thread that runs pc::RunProgram), one call at a time. A host may run
//   threads of its own (a window, an audio device); guarding what they share
//   with the program's calls is the host's business.
// - Blocking. SleepUntil and WaitForEvent are the only calls that wait, and the
//   program waits nowhere else: a host on a single-threaded event loop (a
//   browser page) gives control back to its loop in those two and nowhere
//   else. Every other call returns promptly; Pump and NowMs are called
//   thousands of times a second and must be cheap.
// - Lifetimes. Arguments are valid for the duration of the call unless a
//   method says otherwise; a host copies what it keeps.
// - Declining. A host may have no display (HasDisplay false, OpenGraphics
//   false), no mouse, no sound (Tone ignored), may decline a present (false:
//   it is offered again), and may fail file operations (a FileError).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen_rect.hpp"
#include "base/speaker_tone.hpp"
#include "base/text_cell.hpp"
#include "host/files.hpp"

namespace host {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;
using base::kTextColumns;
using base::kTextRows;
// The plain screen types a host is shown (from the bottom library).
using base::Rgb;
using base::ScreenRect;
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

// What the program's screen shows at the moment.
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
  // What differs from the screen presented before it: frame pixels in
  // graphics; cells in text, with the cell the cursor left and the one it is
  // on. A view made without knowing says the whole screen (it is clipped to
  // the screen's size).
  ScreenRect changed{0, 0, kFrameWidth, kFrameHeight};
};

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // ---- time ----

  // Milliseconds on a monotonic clock (any origin; never goes back).
  virtual std::int64_t NowMs() = 0;
  // Blocks until NowMs() >= deadline_ms; returns at once when it has passed.
  // Never returns early, program time is exact because of it, with one
  // exception: a request to end the program (a signal) that the next Pump
  // hands over as kQuit, after which the time no longer matters. A host may
  // gather input meanwhile; it is handed over at the next Pump.
  virtual void SleepUntil(std::int64_t deadline_ms) = 0;
  // Blocks until input may be pending or `max_ms` have passed (-1: no time
  // limit), whichever comes first. Returning early for nothing is allowed
  // (the machine pumps and asks again); sleeping past input that arrived is
  // not, and neither is waking periodically: the machine blocks here for as
  // long as nothing but input can change what the program sees.
  virtual void WaitForEvent(int max_ms) = 0;
  // The local time of day, for seeding the random generator as DOS did.
  virtual TimeOfDay LocalTime() = 0;

  // ---- input ----

  // Appends (never clears) the events that arrived since the last call, in
  // the order they happened. Never blocks. Keys are reported going down and
  // repeating, never released; text after the key that typed it; a button
  // change as the whole new state of the buttons; kQuit once per request (the
  // machine then ends the program the orderly way and calls Finish).
  virtual void Pump(std::vector<InputEvent>& events) = 0;
  // Whether there is a pointing device with buttons. Asked when the program
  // resets the mouse driver.
  virtual bool HasMouse() = 0;

  // ---- screen ----

  // Whether there is a display to draw graphics on. Asked when the program
  // detects its graphics adapter; opens nothing.
  virtual bool HasDisplay() = 0;
  // The program enters graphics mode. False when it cannot after all (the
  // program then reports that graphics failed). A window may open now or at
  // the first Present.
  virtual bool OpenGraphics() = 0;
  // The program has left graphics mode (back to text). The window may stay.
  virtual void CloseGraphics() = 0;
  // Shows `screen`. Its pointers stay valid until Finish has returned, but
  // what they point at changes as soon as Present returns: a host that draws
  // later (on a thread of its own, at the next frame) copies it here. A host
  // shows at most one picture per display refresh and may decline, returning
  // false (too soon after the last one); the machine offers it again at its
  // next pump while it is still unshown. Never waits for a refresh.
  virtual bool Present(const ScreenView& screen) = 0;
  // Whether plain line output reaches the player. Asked once, before the
  // program starts. A host that has a window but no terminal anyone reads
  // (started from a desktop launcher) says no: the program's text screen is
  // then the window from the first line on, as the DOS screen was.
  virtual bool LineOutputSeen() { return true; }
  // Plain line output (code page 437 bytes, '\n' ends a line), written while
  // the program has not taken the whole screen yet (help, notices).
  virtual void WriteLineOutput(std::string_view cp437_bytes) = 0;
  // A run-time error report, plain ASCII; it must still be readable after the
  // program has ended (standard error, the page's console).
  virtual void WriteErrorOutput(std::string_view text) = 0;

  // ---- speaker ----

  // A speaker edge: from program time `at_ms` on, a square wave of the tone's
  // pitch (as the PC's timer makes it), or silence. `at_ms` never decreases from one call
  // to the next; a host plays each edge a fixed latency after its program
  // time, so that tones last exactly as long as the program made them. Never
  // blocks; a host without sound ignores it.
  virtual void Tone(std::int64_t at_ms, base::SpeakerTone tone) = 0;

  // ---- the program ----

  // The full path of the program file, whose end holds the logo (read
  // through files()); empty when there is none to read.
  virtual std::string ProgramPath() = 0;
  // The command-line arguments, without the program's name; the list lives as
  // long as the host.
  virtual const std::vector<std::string>& Arguments() = 0;
  // The file services; valid as long as the host. Calls may block as briefly
  // as a local disk does; a host without a file system serves them from
  // memory or its own storage, synchronously.
  virtual Files& files() = 0;
  // The directory where the user's programs keep their settings (on Linux
  // $XDG_CONFIG_HOME, else ~/.config), without a trailing '/'; empty when the
  // system names none. It need not exist yet.
  virtual std::string UserConfigHome() = 0;

  // Called once when the program has ended, just before Finish, with its exit
  // code. A host that may have to end the process itself (a signal it could
  // not wait out) ends it with this code once Finish has restored what the
  // player sees.
  virtual void ExitCodeIs(int exit_code) { (void)exit_code; }
  // Called once when the program has ended (after CloseGraphics when it was
  // in graphics mode), with the last text screen it drew, as DOS leaves it
  // behind (`text_screen_used` false when it never took the whole screen in
  // text mode). The host closes its window, restores its terminal and may
  // leave that screen as lines. No call follows.
  virtual void Finish(const ScreenView& last_text_screen, bool text_screen_used) {
    (void)last_text_screen;
    (void)text_screen_used;
  }
};

}  // namespace host
