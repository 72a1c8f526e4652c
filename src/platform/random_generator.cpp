/*
 * Steps a 32-bit state and scales it to the range by multiplying and keeping the high half.
 */
#include "platform/random_generator.hpp"

namespace pc {

int RandomGenerator::Below(int n) {
  seed_ = seed_ * 134775813u + 1u;
  // The seed has already advanced, even for this result.
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(seed_) * static_cast<std::uint32_t>(n)) >>
                          32);
}

}  // namespace pc
