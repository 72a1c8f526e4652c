// Any program path and command line: the path and the arguments are the
// input's pieces between zero bytes. FindProgramDir and ParseCommandLine must
// end (help, or /d refused by the in-memory files, are ends too), and what
// they leave must follow the rules: a directory that ends with a slash and
// begins the program path, and the /u and /s switches as the arguments say.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/run_simulated.hpp"
#include "game/game_state.hpp"
#include "memory_files.hpp"
#include "platform/pc.hpp"
#include "startup/command_line.hpp"
#include "startup/config.hpp"

namespace {

void ParseOnly() {
  palominka::ZeroFillGlobals();
  palominka::FindProgramDir();
  palominka::ParseCommandLine();
  pc::ExitProgram(0);
}

bool Either(const std::string& argument, const char* lower, const char* upper) {
  return argument == lower || argument == upper;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      pieces.emplace_back();
    else
      pieces.back() += static_cast<char>(data[i]);
  }
  sim::SimOptions options;
  options.program_path = pieces.front();
  options.arguments.assign(pieces.begin() + 1, pieces.end());
  fuzzing::MemoryFiles files(nullptr, 0);
  options.files = &files;
  options.time_limit_ms = 10000;
  const sim::SimResult result = sim::RunSimulated(options, &ParseOnly);
  if (result.timed_out) __builtin_trap();

  const std::string& directory = palominka::programDir;
  if (!directory.empty() && (directory.back() != '/' ||
                             options.program_path.compare(0, directory.size(), directory) != 0))
    __builtin_trap();

  bool intro = true;
  bool sound = true;
  bool ended = false;
  for (const std::string& argument : options.arguments) {
    const std::string a = argument.substr(0, 255);
    if (Either(a, "/u", "/U")) intro = false;
    if (Either(a, "/s", "/S")) sound = false;
    if (Either(a, "/h", "/H") || a == "--help" || a == "-h" || Either(a, "/d", "/D")) {
      ended = true;
      break;
    }
  }
  // Help ends with 0; /d with the in-memory files' refusal to create, 5.
  if (!ended && result.exit_code != 0) __builtin_trap();
  if (ended && result.exit_code != 0 && result.exit_code != 5) __builtin_trap();
  if (palominka::gameState.introOn != intro || palominka::gameState.soundOn != sound)
    __builtin_trap();
  return 0;
}
