#include "host/terminal/plain_terminal.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "base/cp437.hpp"
#include "host/posix/ending_signals.hpp"
#include "host/posix/posix_clock.hpp"
#include "host/terminal/key_decoder.hpp"
#include "host/terminal/screen_lines.hpp"

namespace host {

PlainTerminal::PlainTerminal(ColourDepth line_colours) : line_colours_(line_colours) {}

void PlainTerminal::WaitForEvent(int max_ms) {
  if (EndRequested()) return;
  // A descriptor below 0 is left out of the poll.
  std::array<pollfd, 2> fds{{{stdin_open_ ? STDIN_FILENO : -1, POLLIN, 0}, {WakeFd(), POLLIN, 0}}};
  if (::poll(fds.data(), fds.size(), max_ms) <= 0) return;
  if ((fds[1].revents & POLLIN) != 0) DrainWakes();
  if (fds[0].revents != 0) input_ready_ = true;
}

void PlainTerminal::Pump(std::vector<InputEvent>& events) {
  // The machine pumps on every input query, many times a millisecond; standard
  // input is looked at once a millisecond, or at once when a wait saw input.
  const std::int64_t now_ms = MonotonicNowMs();
  if (!input_ready_ && now_ms == last_read_ms_) return;
  input_ready_ = false;
  last_read_ms_ = now_ms;
  while (stdin_open_) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0) break;
    char byte = 0;
    if (::read(STDIN_FILENO, &byte, 1) <= 0) {
      // The end of the input is no quit request: `palominka /h </dev/null`
      // still prints its help. A wait for a key then waits, as a PC without a
      // keyboard would; a signal ends it.
      stdin_open_ = false;
      break;
    }
    // Each byte is one character of the PC's code page, as it was typed.
    const auto code = static_cast<std::uint8_t>(byte);
    if (code == '\n')
      events.push_back(InputEvent::Press(Key::kEnter));
    else if (code < 0x20 || code == 0x7F)
      events.push_back(KeyOfControlByte(code));
    else
      events.push_back(InputEvent::Text(base::Cp437ToUnicode(code)));
  }
}

void PlainTerminal::WriteLines(std::string_view cp437_bytes) {
  const std::string text = LineOutputAsUtf8(cp437_bytes);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void PlainTerminal::WriteError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void PlainTerminal::Finish(const ScreenView& last_text_screen, bool text_screen_used) {
  if (!text_screen_used) return;
  const std::string lines = TextScreenAsLines(last_text_screen, line_colours_);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

}  // namespace host
