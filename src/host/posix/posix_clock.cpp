/*
 * Reads the system clocks in milliseconds and sleeps to deadlines on the same monotonic scale that
 * MonotonicNowMs reports.
 */
#include "host/posix/posix_clock.hpp"

#include <cerrno>
#include <ctime>

#include <sys/time.h>

namespace host {

std::int64_t MonotonicNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void SleepUntilMonotonic(std::int64_t deadline_ms) {
  timespec deadline{};
  deadline.tv_sec = static_cast<time_t>(deadline_ms / 1000);
  // 1234 ms becomes 1 s and 234000000 ns.
  deadline.tv_nsec = static_cast<long>(deadline_ms % 1000 * 1000000);
  // The deadline is absolute, so a sleep cut short by a signal resumes with the same argument.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

TimeOfDay LocalTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 1000)};
}

}  // namespace host
