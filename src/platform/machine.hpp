#pragma once
// The PC that the program runs on: graphics adapter, text console, keyboard,
// mouse, speaker, clock, random generator and DOS services, put together over
// one host. The program reaches it only through the operations of pc.hpp.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "platform/graphics_adapter.hpp"
#include "platform/keyboard_buffer.hpp"
#include "platform/keyboard_map.hpp"
#include "platform/presented_text.hpp"
#include "platform/random_generator.hpp"
#include "platform/text_console.hpp"

namespace pc {

// What a machine can be told to do differently, for tests.
struct MachineOptions {
  bool driver_registration_fails = false;
  // The graphics driver that detection reports when the host has a display:
  // 9, the VGA, as on every machine the program meets today.
  int display_driver = 9;
};

// Unwinds the program to RunProgram when it ends; nothing else catches it.
struct ProgramExit {
  int code;
};

class Machine {
 public:
  Machine(host::Host& host, MachineOptions options = {});

  host::Host& host() { return host_; }
  const MachineOptions& options() const { return options_; }

  GraphicsAdapter graphics;
  TextConsole console;
  KeyboardBuffer keyboard;
  RandomGenerator random;

  // --- clock ---
  // Program time in ms: the deadline the program has reached, or the host's
  // time when the program fell far behind it.
  std::int64_t ProgramTimeMs();
  void DelayMs(int ms);
  // `ms` (at least 1) calls of DelayMs(1) that stop early, after the first
  // millisecond by whose end input has arrived; returns how many passed. The
  // host sleeps through the rest at once: no wake-up per millisecond.
  int DelayUntilInput(int ms);

  // --- input ---
  // Delivers host events into the keyboard buffer and the mouse state, shows a
  // changed screen, and handles a quit request.
  void Pump();
  // Called by every query of input: after many queries with no time passing the
  // machine blocks briefly in the host instead of spinning a core.
  void NoteInputQuery();
  // Blocks in the host until input arrives (at once when the keyboard buffer
  // holds a key), for a wait in which nothing but input can change what the
  // program sees.
  void WaitForInput();
  std::uint8_t mouse_buttons() const { return mouse_buttons_; }
  bool mouse_driver_present = false;

  // --- speaker ---
  void SetTone(int frequency_hz);
  int tone_hz() const { return tone_hz_; }

  // --- screen ---
  int graph_result = 0;
  bool graphics_active = false;
  // False until the first full-screen text operation; plain line output before.
  bool text_full_screen = false;
  // Which picture the host is shown.
  bool showing_graphics = false;
  void MarkTextFullScreen();
  // Shows the text screen before the program's first instruction, for a host
  // whose line output no one reads: the window is then the program's screen
  // from the start, as the DOS screen was, and opening it costs the program
  // none of its first pause.
  void StartOnTextScreen();
  host::ScreenView TextView() const;
  host::ScreenView GraphicsView() const;

  // --- program end ---
  // The orderly way out that a quit request takes once the program set it.
  void SetQuitHandler(std::function<void()> handler) { quit_handler_ = std::move(handler); }
  [[noreturn]] void Exit(int code);

 private:
  void PresentIfChanged();

  host::Host& host_;
  MachineOptions options_;
  PresentedText presented_text_;
  std::vector<host::InputEvent> events_;
  KeyTranslator key_translator_;
  std::int64_t deadline_ms_ = 0;
  int queries_without_time_ = 0;
  std::uint8_t mouse_buttons_ = 0;
  int tone_hz_ = 0;
  bool quitting_ = false;
  std::function<void()> quit_handler_;
};

// The machine of the running program.
Machine& CurrentMachine();

// Runs `program` on a machine over `host` until it ends; returns its exit code.
int RunProgram(host::Host& host, const MachineOptions& options, void (*program)());

}  // namespace pc
