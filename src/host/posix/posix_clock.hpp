#pragma once
// The real clock: monotonic milliseconds, sleeping to absolute deadlines, and the
// local time of day.

#include <cstdint>

#include "host/host.hpp"

namespace host {

std::int64_t MonotonicNowMs();
// Sleeps until the monotonic time `deadline_ms` (at once when it has passed).
void SleepUntilMonotonic(std::int64_t deadline_ms);
TimeOfDay LocalTimeOfDay();

}  // namespace host
