/*
 * Starts runs on the simulated host, either of palominka::ProgramMain or of a test's own body. A
 * body travels through the shared current_body, since the function handed to sim::RunSimulated for
 * it takes no arguments; calls of RunOnMachine must therefore not overlap or nest.
 */
#include "support/run_game.hpp"

#include "game/game_loop.hpp"

namespace testing_support {
namespace {

// Fills only an empty path, so one set by the test survives; WithProgramFile overwrites it
// instead.
void DefaultTheProgramPath(sim::SimOptions& options) {
  if (options.program_path.empty()) options.program_path = DefaultProgramPath();
}

}  // namespace

const std::string& DefaultProgramPath() {
  static const std::string path = PALOMINKA_TEST_PROGRAM_FILE;
  return path;
}

sim::SimOptions WithProgramFile(sim::SimOptions options) {
  options.program_path = DefaultProgramPath();
  return options;
}

sim::SimResult RunGame(sim::SimOptions options) {
  DefaultTheProgramPath(options);
  return sim::RunSimulated(std::move(options), &palominka::ProgramMain);
}

std::vector<std::int64_t> ToneStarts(const std::vector<sim::ToneEdge>& tones, int frequency_hz) {
  std::vector<std::int64_t> starts;
  for (const sim::ToneEdge& edge : tones)
    if (edge.frequency_hz == frequency_hz) starts.push_back(edge.at_ms);
  return starts;
}

}  // namespace testing_support

namespace testing_support {
namespace {

std::function<void()> current_body;
void RunCurrentBody() {
  current_body();
}

}  // namespace

sim::SimResult RunOnMachine(std::function<void()> body, sim::SimOptions options) {
  current_body = std::move(body);
  sim::SimResult result = sim::RunSimulated(std::move(options), &RunCurrentBody);
  // Releases what the body captured once the run is over.
  current_body = nullptr;
  return result;
}

}  // namespace testing_support
