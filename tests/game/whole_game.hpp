#pragma once
// A whole game on the simulated host, scripted with one key: "n" every second
// from 1000 ms starts the reels, stops them at every later second and, once
// the game is over, declines another one. The time of day seeds the faces, so
// a start time is what picks the game.

#include <cstdint>

#include "app/run_simulated.hpp"
#include "support/run_game.hpp"

namespace whole_game {

inline constexpr int kFanfareOnlyHz = 250;  // no other sound has this note

inline sim::SimOptions Script(host::TimeOfDay start_time) {
  sim::SimOptions options;
  options.arguments = {"/u"};
  options.start_time = start_time;
  for (std::int64_t at = 1000; at <= 90000; at += 1000) options.script.Key(at, 'n');
  return options;
}

// The first start time, counting seconds from noon, whose first stop (the key
// at 2000 ms) shows three equal faces.
inline host::TimeOfDay StartWithTripleAtFirstStop() {
  for (int second = 0; second < 3600; ++second) {
    const host::TimeOfDay start{12, second / 60, second % 60, 0};
    sim::SimOptions options = Script(start);
    // The fanfare's tune is well under way 1500 ms after the stop key.
    options.time_limit_ms = 3500;
    const sim::SimResult result = testing_support::RunGame(std::move(options));
    if (!testing_support::ToneStarts(result.tones, kFanfareOnlyHz).empty()) return start;
  }
  return {-1, 0, 0, 0};
}

}  // namespace whole_game
