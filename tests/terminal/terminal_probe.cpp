// Drives the full-screen terminal on its own, for the tests that run it inside
// tmux: every byte shown as a glyph, the keys as they are decoded, and ways out
// that the program itself never takes.
//
//   terminal_probe glyphs        every byte 0..255 on the screen; a key ends it
//   terminal_probe keys LOG      each decoded event on a line of LOG; a quit ends it
//   terminal_probe throw         at a key, an exception that nothing catches
//   terminal_probe fault         at a key, a fault while the screen is taken
//   terminal_probe error         at a key, a run-time error report, then the end
//   terminal_probe deaf          never looks for input again (only signals end it)
//   terminal_probe overflow      at a key, undefined behaviour (the sanitizer build reports it)

#include <array>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "host/posix/ending_signals.hpp"
#include "host/terminal/curses_terminal.hpp"
#include "platform/keyboard_map.hpp"

namespace {

// A key event as the program gets it: c13 a character, e59 an extended key, q
// a quit request, empty when it gives the program nothing.
std::string Describe(pc::KeyTranslator& keys, const host::InputEvent& event) {
  switch (event.kind) {
    case host::InputEvent::Kind::kKey:
    case host::InputEvent::Kind::kText: {
      const pc::KeyMeaning meaning = keys.Translate(event);
      if (meaning.kind == pc::KeyMeaning::Kind::kQuit) return "q";
      if (meaning.kind == pc::KeyMeaning::Kind::kNothing) return "";
      return meaning.stroke.character != 0
                 ? std::string("c").append(std::to_string(meaning.stroke.character))
                 : std::string("e").append(std::to_string(meaning.stroke.scan_code));
    }
    case host::InputEvent::Kind::kMouseButtons:
      return std::string("b").append(std::to_string(event.buttons));
    case host::InputEvent::Kind::kQuit:
      return "q";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (!host::CursesTerminal::Usable()) {
    std::fputs("terminal_probe: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  std::array<host::TextCell, host::kTextColumns * host::kTextRows> cells{};
  const auto write = [&cells](int column, int row, std::string_view text, std::uint8_t attribute) {
    for (const char c : text)
      cells[static_cast<std::size_t>(row * host::kTextColumns + column++)] = {
          static_cast<std::uint8_t>(c), attribute};
  };
  if (mode == "glyphs") {
    // Rows 1..8: 32 codes each, white on blue.
    // A bar after each row shows where the row's 32 glyphs end.
    for (int code = 0; code < 256; ++code)
      write(code % 32, code / 32, std::string(1, static_cast<char>(code)), 0x1F);
    for (int row = 0; row < 8; ++row) write(32, row, "|", 0x07);
  }
  write(0, 10, "probe ready", 0x0E);

  host::CatchEndingSignals();
  host::CursesTerminal terminal;
  host::ScreenView view;
  view.cells = cells.data();
  view.cursor_column = 0;
  view.cursor_row = 11;
  terminal.Show(view);

  if (mode == "deaf")
    for (;;) ::pause();

  std::ofstream log;
  if (mode == "keys" && argc > 2) log.open(argv[2]);
  std::vector<host::InputEvent> events;
  pc::KeyTranslator keys;
  host::EventLoop wait;
  wait.Add(host::EndingSignalEvents());
  wait.Add(terminal);
  for (bool done = false; !done;) {
    wait.Wait(100);
    events.clear();
    if (host::TakeEndRequest()) events.push_back(host::InputEvent::Quit());
    terminal.Pump(events);
    for (const host::InputEvent& event : events) {
      const std::string described = Describe(keys, event);
      if (log.is_open() && !described.empty()) log << described << std::endl;
      if (described == "q") done = true;
      if (event.kind != host::InputEvent::Kind::kKey && event.kind != host::InputEvent::Kind::kText)
        continue;
      if (mode == "glyphs") done = true;
      if (mode == "error") {
        terminal.WriteError("Runtime error 103: File not open: palom.dat\n");
        done = true;
      }
      if (mode == "throw") throw std::runtime_error("the probe throws");
      if (mode == "overflow") {
        volatile int big = INT_MAX;
        return big + 1 + static_cast<int>(event.text);
      }
      if (mode == "fault") {
        // Not null: a null load would be reported as undefined behaviour
        // first in the sanitizer build, where no death callback runs.
        volatile std::uintptr_t nowhere = 16;
        return *reinterpret_cast<volatile int*>(nowhere);
      }
    }
  }
  terminal.Finish(view, true);
  return 0;
}
