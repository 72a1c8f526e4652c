#pragma once
// The random generator: a 32-bit linear congruential generator that starts in the
// same state in every run and can be reseeded from the time of day.

#include <cstdint>

namespace pc {

class RandomGenerator {
 public:
  // 0 .. n-1; 0 when n is 0 or less.
  int Below(int n);
  void Seed(std::uint32_t seed) { seed_ = seed; }
  std::uint32_t seed() const { return seed_; }

 private:
  std::uint32_t seed_ = 0;
};

}  // namespace pc
