#include "host/terminal/plain_terminal.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>

#include "base/cp437.hpp"
#include "host/posix/ending_signals.hpp"
#include "host/posix/posix_clock.hpp"
#include "host/terminal/key_decoder.hpp"
#include "host/terminal/screen_lines.hpp"

namespace host {

namespace {

// What putting standard input back needs, for a signal handler's use.
termios original_input{};
volatile std::sig_atomic_t input_raw = 0;

void RestoreInputNow() {
  if (input_raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &original_input);
}

}  // namespace

PlainTerminal::PlainTerminal(ColourDepth line_colours, bool show_screens)
    : line_colours_(line_colours), show_screens_(show_screens) {
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &original_) != 0) return;
  // Keys as they are typed, unechoed, as the PC's keyboard gave them; Ctrl+C
  // is a key too. Output stays as it was.
  CatchEndingSignals();
  original_input = original_;
  input_raw = 1;
  SetEmergencyRestore(RestoreInputNow);
  termios raw = original_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  raw_keys_ = std::make_unique<TerminalKeyReader>(STDIN_FILENO);
}

PlainTerminal::~PlainTerminal() {
  RestoreInput();
}

void PlainTerminal::RestoreInput() {
  if (!raw_keys_ || !input_raw) return;
  input_raw = 0;
  SetEmergencyRestore(nullptr);
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
}

bool PlainTerminal::Show(const ScreenView& text_screen) {
  if (show_screens_) {
    settled_.Show(text_screen, MonotonicNowMs());
    PrintSettled();
  }
  return true;
}

void PlainTerminal::PrintSettled() {
  const std::string lines = settled_.TakeLines(MonotonicNowMs());
  if (lines.empty()) return;
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

void PlainTerminal::WaitForEvent(int max_ms, int also_fd) {
  if (EndRequested()) return;
  // A screen still settling is printed from the pump that follows the wait.
  const int due_ms = show_screens_ ? settled_.MsUntilDue(MonotonicNowMs()) : -1;
  if (due_ms >= 0) max_ms = max_ms < 0 ? due_ms : std::min(max_ms, due_ms);
  if (raw_keys_) {
    raw_keys_->Wait(max_ms, also_fd);
    return;
  }
  // A descriptor below 0 is left out of the poll.
  std::array<pollfd, 3> fds{
      {{WakeFd(), POLLIN, 0}, {also_fd, POLLIN, 0}, {stdin_open_ ? STDIN_FILENO : -1, POLLIN, 0}}};
  if (::poll(fds.data(), fds.size(), max_ms) <= 0) return;
  if ((fds[0].revents & POLLIN) != 0) DrainWakes();
  if (fds[2].revents != 0) input_ready_ = true;
}

void PlainTerminal::Pump(std::vector<InputEvent>& events) {
  if (show_screens_) PrintSettled();
  if (raw_keys_) {
    raw_keys_->Read(events);
    return;
  }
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

bool PlainTerminal::Watched() {
  return ::isatty(STDIN_FILENO) || ::isatty(STDOUT_FILENO);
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
  RestoreInput();
  if (!text_screen_used) return;
  // A screen the player has seen printed already is not printed again.
  if (show_screens_ && !settled_.printed().empty() &&
      TextScreenAsLines(last_text_screen, ColourDepth::kNone) == settled_.printed())
    return;
  const std::string lines = TextScreenAsLines(last_text_screen, line_colours_);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

}  // namespace host
