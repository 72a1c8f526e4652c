/*
 * Connects a program to the process's standard streams, taking input byte by byte and turning code
 * page 437 output into UTF-8. Signal handlers only set a flag, which the next Pump turns into a
 * quit event. Once standard input ends, stdin_open_ stays false and neither WaitForEvent nor Pump
 * looks at it again.
 */
#include "host/stdio/stdio_host.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "host/posix/posix_clock.hpp"
#include "platform/cp437.hpp"

namespace host {
namespace {

// Of a type that a signal handler may write. Several signals between two pumps merge into one quit
// event.
volatile std::sig_atomic_t quit_signal = 0;
void OnQuitSignal(int) {
  quit_signal = 1;
}

}  // namespace

StdioHost::StdioHost(std::string program_path, std::vector<std::string> arguments)
    : program_path_(std::move(program_path)), arguments_(std::move(arguments)) {
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
  std::signal(SIGHUP, OnQuitSignal);
}

StdioHost::~StdioHost() = default;

std::int64_t StdioHost::NowMs() {
  return MonotonicNowMs();
}
void StdioHost::SleepUntil(std::int64_t deadline_ms) {
  SleepUntilMonotonic(deadline_ms);
}
TimeOfDay StdioHost::LocalTime() {
  return LocalTimeOfDay();
}

void StdioHost::WaitForEvent(int max_ms) {
  // After end of input poll gets no descriptors and merely sleeps; a stream at its end would count
  // as ready and make each wait return at once. A caught signal also cuts the wait short.
  pollfd input{STDIN_FILENO, POLLIN, 0};
  ::poll(&input, stdin_open_ ? 1 : 0, max_ms);
}

void StdioHost::Pump(std::vector<InputEvent>& events) {
  if (quit_signal) {
    quit_signal = 0;
    events.push_back(InputEvent::Quit());
  }
  while (stdin_open_) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // The zero timeout keeps Pump from blocking in read when no byte is waiting.
    if (::poll(&input, 1, 0) <= 0) break;
    char byte = 0;
    const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    // Zero is end of input and a negative result an error; both close the input for good.
    if (n <= 0) {
      stdin_open_ = false;
      break;
    }
    // A terminal or pipe ends lines with LF, but the Enter key is character 13.
    events.push_back(InputEvent::Key(
        KeyStroke::Char(byte == '\n' ? std::uint8_t{13} : static_cast<std::uint8_t>(byte))));
  }
}

void StdioHost::WriteLineOutput(std::string_view cp437_bytes) {
  std::string text;
  std::size_t start = 0;
  // Line ends stay line ends; every other byte is shown as its glyph.
  for (std::size_t i = 0; i <= cp437_bytes.size(); ++i) {
    // The loop goes one step past the end to write a last line without a line end: "AB\nC" yields
    // AB and a newline at 2, then C at 4.
    if (i == cp437_bytes.size() || cp437_bytes[i] == '\n') {
      text += pc::Cp437ToUtf8(cp437_bytes.substr(start, i - start));
      if (i < cp437_bytes.size()) text += '\n';
      start = i + 1;
    }
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void StdioHost::WriteErrorOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void StdioHost::Finish(const ScreenView& last_text_screen, bool text_screen_used) {
  if (!text_screen_used) return;
  const std::string lines = TextScreenAsLines(last_text_screen);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

std::string TextScreenAsLines(const ScreenView& screen) {
  std::string rows[kTextRows];
  // Stays -1 when all rows are blank, and the result is then empty.
  int last_used = -1;
  for (int row = 0; row < kTextRows; ++row) {
    std::string bytes;
    for (int column = 0; column < kTextColumns; ++column)
      bytes += static_cast<char>(screen.cells[row * kTextColumns + column].character);
    // The length 3 is needed because the set contains a NUL, which would otherwise end it after
    // the space.
    const auto end = bytes.find_last_not_of(std::string(" \0\xFF", 3));
    bytes.resize(end == std::string::npos ? 0 : end + 1);
    if (!bytes.empty()) last_used = row;
    rows[row] = pc::Cp437ToUtf8(bytes);
  }
  std::string text;
  // Blank rows above the last used one are kept: text in rows 0 and 3 alone gives four lines.
  for (int row = 0; row <= last_used; ++row) text += rows[row] + "\n";
  return text;
}

}  // namespace host
