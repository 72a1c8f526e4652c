#pragma once
// What a run of LoadConfig must leave, whatever it read: an orderly end in
// time, names of at most 10 characters and thresholds that never fall.

#include <cstddef>

#include "app/run_simulated.hpp"
#include "game/scoring.hpp"

namespace fuzzing {

inline void CheckLadderRules(const sim::SimResult& result) {
  if (result.exit_code != 0 || result.timed_out) __builtin_trap();
  const auto& ladder = palominka::PrizeLadder;
  for (std::size_t i = 1; i <= 7; ++i) {
    if (ladder.names[i].size() > 10) __builtin_trap();
    if (i >= 2 && ladder.thresholds[i] < ladder.thresholds[i - 1]) __builtin_trap();
  }
}

}  // namespace fuzzing
