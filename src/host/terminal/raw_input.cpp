/*
 * Switches a terminal's input to unprocessed keys and back. The constructor keeps the old settings
 * twice: in the object for Restore, and in file-level variables for a signal handler, which has no
 * object to ask.
 */
#include "host/terminal/raw_input.hpp"

#include <unistd.h>

#include <csignal>

namespace host {
namespace {

// What a signal handler needs to put the input back, set before it is raw.
termios handler_original{};
int handler_fd = -1;
volatile std::sig_atomic_t handler_may_restore = 0;

}  // namespace

RawInput::RawInput(int fd) : fd_(fd) {
  if (!::isatty(fd_) || ::tcgetattr(fd_, &original_) != 0) return;
  // The flag is down while the copy is written and up before the terminal changes, so a handler
  // never uses a half-written copy.
  handler_may_restore = 0;
  handler_original = original_;
  handler_fd = fd_;
  handler_may_restore = 1;
  termios raw = original_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd_, TCSANOW, &raw);
  taken_ = true;
}

RawInput::~RawInput() {
  Restore();
}

void RawInput::Restore() {
  if (!taken_) return;
  taken_ = false;
  handler_may_restore = 0;
  ::tcsetattr(fd_, TCSADRAIN, &original_);
}

void RawInput::RestoreFromSignal() {
  if (handler_may_restore) ::tcsetattr(handler_fd, TCSANOW, &handler_original);
}

}  // namespace host
