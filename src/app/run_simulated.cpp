/*
 * Runs a program on a simulated host and gathers the outcome into one value. The screen is copied
 * from inside the host's Finish callback, while the exit code, time, tones and outputs are read
 * from the host once the run has returned or timed out.
 */
#include "app/run_simulated.hpp"

namespace sim {

std::string SimResult::TextRow(int row) const {
  std::string characters;
  for (int column = 1; column <= 80; ++column)
    characters += static_cast<char>(Cell(column, row).character);
  return characters;
}

namespace {

// Keeps what the machine shows when the program ends, before the machine goes.
struct CapturingHost : SimHost {
  CapturingHost(SimOptions& options, SimResult& result) : SimHost(options), result_(result) {}
  void Finish(const host::ScreenView& last_text, bool) override {
    const pc::Machine& machine = pc::CurrentMachine();
    const std::uint8_t* pixels = machine.graphics.pixels();
    result_.frame.assign(pixels, pixels + 640 * 480);
    result_.palette = machine.graphics.Palette();
    result_.text.assign(last_text.cells, last_text.cells + 80 * 25);
  }
  // Refers to the caller's result, which must outlive this host.
  SimResult& result_;
};

}  // namespace

SimResult RunSimulated(SimOptions options, void (*program)()) {
  SimResult result;
  CapturingHost host(options, result);
  try {
    result.exit_code = pc::RunProgram(host, options.machine, program);
  } catch (const TimeLimitExceeded&) {
    // The throw skipped the assignment, so exit_code keeps its initial -1.
    result.timed_out = true;
  }
  result.end_ms = host.NowMs();
  result.host_blocks = host.blocks();
  result.tones = host.tones();
  result.line_output = host.line_output();
  result.error_output = host.error_output();
  return result;
}

}  // namespace sim
