#include "host/terminal/plain_terminal.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "base/cp437.hpp"
#include "host/posix/ending_signals.hpp"
#include "host/posix/posix_clock.hpp"
#include "host/posix/standard_output.hpp"
#include "host/terminal/key_decoder.hpp"
#include "host/terminal/screen_lines.hpp"

namespace host {

PlainTerminal::PlainTerminal(ColourDepth line_colours, bool show_screens)
    : line_colours_(line_colours), show_screens_(show_screens), raw_input_(STDIN_FILENO) {
  if (!raw_input_.taken()) return;
  SetEmergencyRestore(RawInput::RestoreFromSignal);
  raw_keys_ = std::make_unique<TerminalKeyReader>(STDIN_FILENO);
}

PlainTerminal::~PlainTerminal() {
  if (raw_input_.taken()) SetEmergencyRestore(nullptr);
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
  WriteStandardOutput(lines);
}

int PlainTerminal::WaitFd() {
  if (raw_keys_) return raw_keys_->WaitFd();
  return stdin_open_ ? STDIN_FILENO : -1;
}

int PlainTerminal::MsUntilDue() {
  // A screen still settling is printed from the pump that follows the wait.
  const int settles_ms = show_screens_ ? settled_.MsUntilDue(MonotonicNowMs()) : -1;
  const int keys_ms = raw_keys_ ? raw_keys_->MsUntilDue() : -1;
  if (settles_ms < 0) return keys_ms;
  return keys_ms < 0 ? settles_ms : std::min(settles_ms, keys_ms);
}

void PlainTerminal::Readable() {
  if (raw_keys_)
    raw_keys_->Readable();
  else
    input_ready_ = true;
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
  WriteStandardOutput(text);
}

void PlainTerminal::WriteError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void PlainTerminal::Finish(const ScreenView& last_text_screen, bool text_screen_used) {
  if (raw_input_.taken()) SetEmergencyRestore(nullptr);
  raw_input_.Restore();
  if (!text_screen_used) return;
  // A screen the player has seen printed already is not printed again.
  if (show_screens_ && !settled_.printed().empty() &&
      TextScreenAsLines(last_text_screen, ColourDepth::kNone) == settled_.printed())
    return;
  const std::string lines = TextScreenAsLines(last_text_screen, line_colours_);
  WriteStandardOutput(lines);
}

}  // namespace host
