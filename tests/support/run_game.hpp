#pragma once
// Runs the whole program, from its entry to its end, on the simulated host.

#include <functional>
#include <string>
#include <vector>

#include "app/run_simulated.hpp"

namespace testing_support {

// A run without a `program_path` of its own gets DefaultProgramPath().
sim::SimResult RunGame(sim::SimOptions options);

// The stand-in program file made by the build: some bytes and then the logo
// bitmap, as the real program file ends. A test that sets its own program path
// can copy this file there so that the game screen finds its logo.
const std::string& DefaultProgramPath();

// `options` with DefaultProgramPath() as the program path.
sim::SimOptions WithProgramFile(sim::SimOptions options = {});

// Times of the tone edges that start a tone of `frequency_hz`.
std::vector<std::int64_t> ToneStarts(const std::vector<sim::ToneEdge>& tones, int frequency_hz);

}  // namespace testing_support

namespace testing_support {

// Runs `body` as the whole program on a simulated machine. The program path is
// what `options` say, empty included: bodies that draw the game screen (and so
// the logo) pass WithProgramFile().
sim::SimResult RunOnMachine(std::function<void()> body, sim::SimOptions options = {});

}  // namespace testing_support
