#pragma once
// Recording a run, replaying one and exporting one: the program over a
// recording host, a replay host or the export's simulated host.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/replay/export_host.hpp"
#include "host/replay/recording.hpp"

namespace app {

// Exit codes of the program's own that a replay adds (the game ends with 0,
// or with a DOS error number below 64).
inline constexpr int kExitUsage = 64;
inline constexpr int kExitRecordingRefused = 65;
inline constexpr int kExitReplayDiverged = 66;

struct ReplayCommand {
  std::string record_path;
  std::string replay_path;
  std::string export_dir;
  bool fast = false;
  std::optional<host::replay::Recording> recording;  // read from replay_path
};

// Takes --record FILE, --replay FILE, --fast and --export DIR out of
// `arguments` (the rest are the game's) and reads the recording to replay.
// Returns an exit code when the program must end here (the message written
// to standard error), or -1.
int TakeReplayOptions(std::vector<std::string>& arguments, ReplayCommand& command);

// Runs the program over `host`: as it is, writing a recording, or replaying
// one, as `command` says. Returns the exit code.
int RunCommanded(host::Host& host, const ReplayCommand& command);

struct ExportResult {
  int exit_code = -1;
  std::string failure;  // empty when the replay matched its recording to the end
  std::int64_t end_ms = 0;
  std::vector<host::replay::ExportedFrame> frames;
  std::vector<sim::ToneEdge> tones;
  std::string index;
  std::string last_text;  // the text screen left at the end, as lines
  bool write_failed = false;
};

// Replays `recording` on the simulated host at once, handing each distinct
// picture to `write` (by file name) as a PNG.
ExportResult ExportRecording(const host::replay::Recording& recording,
                             const std::string& program_path,
                             const host::replay::ExportHost::FileWriter& write);

// --export DIR: the pictures, sound.wav and index.txt in the folder.
int ExportToFolder(const ReplayCommand& command, const std::string& program_path);

}  // namespace app
