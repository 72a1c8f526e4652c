// The export of a recording of a five-minute game on the simulated host: how
// long it takes and the process's peak memory, beside the same replay without
// writing anything (the reference: what the game itself costs).
//   bench_export [PROGRAM_FILE]
// PROGRAM_FILE is a file that ends with the logo (the built palominka).

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/replay_run.hpp"
#include "game/game_loop.hpp"
#include "host/replay/recording_host.hpp"
#include "host/sim/sim_host.hpp"
#include "platform/machine.hpp"

namespace {

constexpr std::int64_t kGameMs = 5 * 60 * 1000;

// A player who presses the space bar every 1.3 s for five minutes (stops,
// and "play again" at every question), then ESC.
std::string RecordFiveMinutes(const std::string& program_path) {
  sim::SimHostOptions options;
  options.program_path = program_path;
  for (std::int64_t at = 1000; at < kGameMs; at += 1300) options.script.Key(at, ' ');
  options.script.Key(kGameMs, 27);
  sim::SimHost inner(options);
  std::string text;
  host::replay::RecordingHost recorder(inner, "bench",
                                       [&text](std::string_view line) { text += line; });
  pc::RunProgram(recorder, {}, &palominka::ProgramMain);
  return text;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : "src/app/palominka";
  const std::string text = RecordFiveMinutes(program);
  const host::replay::ParseResult parsed = host::replay::ParseRecording(text);
  if (!parsed.recording) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 1;
  }
  std::printf("recording of a %lld s game: %zu bytes, %zu facts\n",
              static_cast<long long>(kGameMs / 1000), text.size(), parsed.recording->facts.size());
  const long before_kb = PeakKb();

  auto start = std::chrono::steady_clock::now();
  const app::ExportResult reference = app::ExportRecording(*parsed.recording, program, nullptr);
  const double reference_s = Seconds(start);

  char folder[] = "/tmp/palominka-bench-export-XXXXXX";
  if (::mkdtemp(folder) == nullptr) return 1;
  app::ReplayCommand command;
  command.replay_path = "(bench)";
  command.export_dir = folder;
  command.recording = *parsed.recording;
  start = std::chrono::steady_clock::now();
  const int code = app::ExportToFolder(command, program);
  const double export_s = Seconds(start);
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) bytes += entry.file_size();
  std::filesystem::remove_all(folder);

  std::printf("replay only (reference): %.2f s, %zu distinct pictures, %s\n", reference_s,
              reference.frames.size(), reference.failure.empty() ? "matches" : "DIVERGED");
  std::printf("export:                  %.2f s, %.1f MB written, exit code %d\n", export_s,
              static_cast<double>(bytes) / 1e6, code);
  std::printf("peak memory: %ld KB (%ld KB before the replays)\n", PeakKb(), before_kb);
  return code == 0 && reference.failure.empty() ? 0 : 1;
}
