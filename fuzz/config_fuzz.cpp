// Any bytes at all, given to the number parser and read by LoadConfig as
// palom.dat: the program must neither crash, nor hang, nor read out of bounds,
// and what it reads must keep the ladder's rules.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/run_simulated.hpp"
#include "game/game_state.hpp"
#include "ladder_rules.hpp"
#include "memory_files.hpp"
#include "platform/pc.hpp"
#include "startup/config.hpp"
#include "startup/parse_number.hpp"

namespace {

void LoadConfigOnly() {
  palominka::ZeroFillGlobals();
  palominka::LoadConfig();
  pc::ExitProgram(0);
}

bool HasDigitOfAnyBase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::int16_t number = palominka::ParseNumber(text);
  if (!HasDigitOfAnyBase(text.substr(0, 255)) && number != 1) __builtin_trap();

  fuzzing::MemoryFiles files(data, size);
  sim::SimOptions options;
  options.files = &files;
  options.time_limit_ms = 1000;
  const sim::SimResult result = sim::RunSimulated(std::move(options), &LoadConfigOnly);
  fuzzing::CheckLadderRules(result);
  return 0;
}
