#include "host/terminal/plain_terminal.hpp"

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/cp437.hpp"

namespace host {
namespace {

volatile std::sig_atomic_t quit_signal = 0;
void OnQuitSignal(int) {
  quit_signal = 1;
}

}  // namespace

PlainTerminal::PlainTerminal() {
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
  std::signal(SIGHUP, OnQuitSignal);
}

void PlainTerminal::WaitForEvent(int max_ms) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  ::poll(&input, stdin_open_ ? 1 : 0, max_ms);
}

void PlainTerminal::Pump(std::vector<InputEvent>& events) {
  if (quit_signal) {
    quit_signal = 0;
    events.push_back(InputEvent::Quit());
  }
  while (stdin_open_) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0) break;
    char byte = 0;
    if (::read(STDIN_FILENO, &byte, 1) <= 0) {
      stdin_open_ = false;
      break;
    }
    const auto code = byte == '\n' ? std::uint8_t{13} : static_cast<std::uint8_t>(byte);
    events.push_back(InputEvent::Key(KeyStroke::Char(code)));
  }
}

void PlainTerminal::WriteLines(std::string_view cp437_bytes) {
  std::string text;
  std::size_t start = 0;
  // Line ends stay line ends; every other byte is shown as its glyph.
  for (std::size_t i = 0; i <= cp437_bytes.size(); ++i) {
    if (i == cp437_bytes.size() || cp437_bytes[i] == '\n') {
      text += pc::Cp437ToUtf8(cp437_bytes.substr(start, i - start));
      if (i < cp437_bytes.size()) text += '\n';
      start = i + 1;
    }
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void PlainTerminal::WriteError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void PlainTerminal::Finish(const ScreenView& last_text_screen, bool text_screen_used) {
  if (!text_screen_used) return;
  const std::string lines = TextScreenAsPlainLines(last_text_screen);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

std::string TextScreenAsPlainLines(const ScreenView& screen) {
  std::string text;
  std::string pending_blank_rows;
  for (int row = 0; row < kTextRows; ++row) {
    std::string bytes;
    for (int column = 0; column < kTextColumns; ++column)
      bytes += static_cast<char>(screen.cells[row * kTextColumns + column].character);
    const auto end = bytes.find_last_not_of(std::string(" \0\xFF", 3));
    bytes.resize(end == std::string::npos ? 0 : end + 1);
    if (bytes.empty()) {
      pending_blank_rows += '\n';
      continue;
    }
    text += pending_blank_rows + pc::Cp437ToUtf8(bytes) + '\n';
    pending_blank_rows.clear();
  }
  return text;
}

}  // namespace host
