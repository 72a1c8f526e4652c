#pragma once
// Runs the whole program, from its entry to its end, on the simulated host.

#include <functional>
#include <string>
#include <vector>

#include "host/sim/sim_host.hpp"

namespace testing_support {

sim::SimResult RunGame(sim::SimOptions options);

// Times of the tone edges that start a tone of `frequency_hz`.
std::vector<std::int64_t> ToneStarts(const std::vector<sim::ToneEdge>& tones, int frequency_hz);

}  // namespace testing_support

namespace testing_support {

// Runs `body` as the whole program on a simulated machine.
sim::SimResult RunOnMachine(std::function<void()> body, sim::SimOptions options = {});

}  // namespace testing_support
