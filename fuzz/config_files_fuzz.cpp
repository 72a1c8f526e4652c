// Any bytes as palom.dat on the real file system, read by LoadConfig through
// the platform's file services and the host's (the DOS name lookup, the text
// file's reading, PosixFiles): no crash, no hang, and the ladder's rules kept.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/run_simulated.hpp"
#include "game/game_state.hpp"
#include "ladder_rules.hpp"
#include "platform/pc.hpp"
#include "startup/config.hpp"

namespace {

void LoadConfigOnly() {
  palominka::ZeroFillGlobals();
  palominka::FindProgramDir();
  palominka::LoadConfig();
  pc::ExitProgram(0);
}

// A directory of this run's own, made once; the first input byte picks the
// case of the file's name.
const std::string& Directory() {
  static const std::string directory = [] {
    std::string pattern = "/tmp/palominka-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] { ::rmdir(Directory().c_str()); });
    return pattern;
  }();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"palom.dat", "PALOM.DAT", "Palom.Dat", "palom.dat.new"};
  const std::string path = Directory() + "/" + kNames[data[0] % 4];
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::abort();
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);

  sim::SimOptions options;
  options.program_path = Directory() + "/palominka";
  options.time_limit_ms = 1000;
  const sim::SimResult result = sim::RunSimulated(options, &LoadConfigOnly);
  ::unlink(path.c_str());
  fuzzing::CheckLadderRules(result);
  return 0;
}
