/*
 * Wraps a non-blocking eventfd whose counter is nonzero while the signal is set: Set adds one,
 * Reset reads it back to zero.
 */
#include "host/posix/wake_signal.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace host {

WakeSignal::WakeSignal() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSignal::~WakeSignal() {
  if (fd_ >= 0) ::close(fd_);
}

void WakeSignal::Set() const {
  if (fd_ < 0) return;
  // Restored below, so that a signal handler calling this does not disturb the interrupted code's
  // errno.
  const int saved_errno = errno;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
  errno = saved_errno;
}

void WakeSignal::Reset() const {
  if (fd_ < 0) return;
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(fd_, &count, sizeof count);
}

}  // namespace host
