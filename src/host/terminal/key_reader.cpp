#include "host/terminal/key_reader.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "host/posix/posix_clock.hpp"
#include "host/terminal/key_decoder.hpp"

namespace host {

void TerminalKeyReader::Read(std::vector<InputEvent>& events) {
  const std::int64_t now = MonotonicNowMs();
  const bool look = ready_ || now != checked_ms_;
  ready_ = false;
  checked_ms_ = now;
  while (look && !closed_ && pending_.size() < 4096) {
    pollfd input{fd_, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0) break;
    char bytes[256];
    const ssize_t n = ::read(fd_, bytes, sizeof bytes);
    if (n > 0) {
      pending_.append(bytes, static_cast<std::size_t>(n));
      last_byte_ms_ = now;
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      break;
    } else {
      // The terminal has gone: nobody can press a key any more.
      closed_ = true;
      events.push_back(InputEvent::Quit());
    }
  }
  if (pending_.empty()) return;
  const DecodedInput decoded =
      DecodeTerminalInput(pending_, now - last_byte_ms_ >= kEscapeDelayMs, buttons_);
  events.insert(events.end(), decoded.events.begin(), decoded.events.end());
  pending_.erase(0, decoded.used);
  buttons_ = decoded.buttons;
}

int TerminalKeyReader::MsUntilDue() const {
  if (pending_.empty()) return -1;
  // An escape sequence may still be coming: its bytes are decoded when it is
  // complete or the escape delay has passed.
  const auto left = kEscapeDelayMs - (MonotonicNowMs() - last_byte_ms_);
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, kEscapeDelayMs));
}

}  // namespace host
