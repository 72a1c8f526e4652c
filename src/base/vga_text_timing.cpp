#include "base/vga_text_timing.hpp"

namespace base {
namespace {

// A VGA frame in text mode lasts 1/70.086 s; the blink counters count frames.
constexpr double kVgaFrameMs = 1000.0 / 70.086;
constexpr int kCursorFrames = 8;

std::int64_t BlinkStep(std::int64_t ms) {
  return static_cast<std::int64_t>(static_cast<double>(ms) / (kVgaFrameMs * kCursorFrames));
}

}  // namespace

BlinkPhase BlinkPhaseAt(std::int64_t ms) {
  const std::int64_t step = BlinkStep(ms);
  return {step % 2 == 0, step / 2 % 2 == 0};
}

std::int64_t NextBlinkChangeMs(std::int64_t ms) {
  const std::int64_t step = BlinkStep(ms);
  auto change =
      static_cast<std::int64_t>(static_cast<double>(step + 1) * kVgaFrameMs * kCursorFrames);
  while (BlinkStep(change) <= step) ++change;
  return change;
}

}  // namespace base
