#pragma once
// Runs the whole program, from its entry to its end, on the simulated host, and
// keeps what the machine showed when it ended: the way tests start the program.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/sim/sim_host.hpp"
#include "platform/machine.hpp"

namespace sim {

struct SimOptions : SimHostOptions {
  pc::MachineOptions machine;
};

struct SimResult {
  int exit_code = -1;
  bool timed_out = false;
  std::int64_t end_ms = 0;
  int host_blocks = 0;  // sleeps and waits for input that did not return at once
  std::vector<ToneEdge> tones;
  std::string line_output;
  std::string error_output;
  // The machine as the program left it.
  std::vector<std::uint8_t> frame;  // 640 x 480 palette indexes
  std::array<base::Rgb, 16> palette{};
  std::vector<base::TextCell> text;  // 80 x 25

  std::uint8_t Pixel(int x, int y) const { return frame[static_cast<std::size_t>(y * 640 + x)]; }
  const base::TextCell& Cell(int column, int row) const {  // 1-based
    return text[static_cast<std::size_t>((row - 1) * 80 + (column - 1))];
  }
  // Row `row` (1-based) of the text screen as its characters.
  std::string TextRow(int row) const;
};

// Runs `program` from its entry to its end on a simulated host.
SimResult RunSimulated(SimOptions options, void (*program)());

}  // namespace sim
