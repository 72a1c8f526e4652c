/*
 * Decides from the command line whether the program runs plainly, is recorded, is replayed or is
 * exported, and runs it that way. TakeReplayOptions has to come first: it loads the recording into
 * the ReplayCommand that the later steps read. RunCommanded then puts a recording or replaying
 * host around the given one, while ExportToFolder has ExportRecording replay over a simulated host
 * and writes out what that collects. Every way ends in pc::RunProgram with the same ProgramMain,
 * so only the host differs.
 */
#include "app/replay_run.hpp"

#include <cstdio>
#include <string_view>

#include "game/game_loop.hpp"
#include "host/posix/checked_reader.hpp"
#include "host/posix/recording_file.hpp"
#include "host/replay/recording_host.hpp"
#include "host/replay/replay_host.hpp"
#include "platform/keyboard_map.hpp"
#include "platform/machine.hpp"

#ifndef PALOMINKA_VERSION
#define PALOMINKA_VERSION "unknown"
#endif

namespace app {

namespace {

using host::replay::Quote;

void Complain(const std::string& text) {
  std::fprintf(stderr, "palominka: %s\n", text.c_str());
}

// What the keyboard table makes of an event: the BIOS keystroke as scan code
// and character, "AH=39 AL=20" (the comment beside a recorded key).
class KeystrokeNotes {
 public:
  // Events other than keys and text give an empty note and do not reach the translator.
  std::string operator()(const host::InputEvent& event) {
    if (event.kind != host::InputEvent::Kind::kKey && event.kind != host::InputEvent::Kind::kText)
      return {};
    const pc::KeyMeaning meaning = translator_.Translate(event);
    if (meaning.kind == pc::KeyMeaning::Kind::kQuit) return "ends the program";
    if (meaning.kind != pc::KeyMeaning::Kind::kKeystroke) return "no keystroke";
    char text[32];
    std::snprintf(text, sizeof text, "bios AH=%02X AL=%02X", meaning.stroke.scan_code,
                  meaning.stroke.character);
    return text;
  }

 private:
  pc::KeyTranslator translator_;
};

}  // namespace

// Gathers the game's own arguments in `rest`, so `arguments` stays whole when the command is
// refused, though `command` may be partly filled by then. Combinations are checked only after the
// loop, so the options may come in any order.
int TakeReplayOptions(std::vector<std::string>& arguments, ReplayCommand& command) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const bool takes_value = a == "--record" || a == "--replay" || a == "--export";
    // Checked before each ++i below, which would otherwise step past the end. The next argument is
    // the value whatever it looks like: "--record --fast" records to a file named --fast.
    if (takes_value && i + 1 >= arguments.size()) {
      Complain(a + " needs a file name after it");
      return kExitUsage;
    }
    if (a == "--record") {
      command.record_path = arguments[++i];
    } else if (a == "--replay") {
      command.replay_path = arguments[++i];
    } else if (a == "--export") {
      command.export_dir = arguments[++i];
    } else if (a == "--fast") {
      command.fast = true;
    } else {
      rest.push_back(a);
    }
  }
  // Past this check an export directory implies a replay path, and so a loaded recording once -1
  // is returned; ExportToFolder dereferences that recording without testing it.
  if ((command.fast || !command.export_dir.empty()) && command.replay_path.empty()) {
    Complain("--fast and --export go with --replay FILE");
    return kExitUsage;
  }
  if (!command.record_path.empty() && !command.replay_path.empty()) {
    Complain("--record and --replay cannot go together");
    return kExitUsage;
  }
  if (!command.replay_path.empty()) {
    // For example, "--replay r /s" leaves "/s" in `rest` and ends with 64 before the recording is
    // opened.
    if (!rest.empty()) {
      Complain("a replay takes the game's options from its recording, not " + Quote(rest[0]));
      return kExitUsage;
    }
    const host::CheckedFile file =
        host::ReadCheckedFile(command.replay_path, host::replay::kMostRecordingBytes);
    if (!file.ok()) {
      Complain("cannot read the recording " + Quote(command.replay_path) + ": " + file.Reason());
      return kExitRecordingRefused;
    }
    host::replay::ParseResult parsed = host::replay::ParseRecording(file.bytes);
    if (!parsed.recording) {
      Complain("the recording " + Quote(command.replay_path) + " is refused: " + parsed.error);
      return kExitRecordingRefused;
    }
    command.recording = std::move(parsed.recording);
  }
  arguments = std::move(rest);
  return -1;
}

int RunCommanded(host::Host& host, const ReplayCommand& command) {
  if (!command.record_path.empty()) {
    std::string error;
    std::unique_ptr<host::RecordingWriter> writer =
        host::RecordingWriter::Create(command.record_path, &error);
    if (!writer) {
      Complain("cannot write the recording " + Quote(command.record_path) + ": " + error);
      return kExitUsage;
    }
    KeystrokeNotes notes;
    // The lambdas hold references to `writer` and `notes`, so both are declared before the
    // recorder and outlive it.
    host::replay::RecordingHost recorder(
        host, PALOMINKA_VERSION, [&](std::string_view line) { writer->Write(line); },
        [&](const host::InputEvent& event) { return notes(event); });
    const int code = pc::RunProgram(recorder, {}, &palominka::ProgramMain);
    // A failed recording is reported only after the run, and the exit code stays the game's.
    if (writer->failed())
      Complain("the recording " + Quote(command.record_path) + " is incomplete");
    return code;
  }
  if (command.recording) {
    host::replay::ReplayOptions options;
    options.fast = command.fast;
    options.tones = !command.fast;
    host::replay::ReplayHost replay(host, *command.recording, options);
    const int code = pc::RunProgram(replay, {}, &palominka::ProgramMain);
    // A failure replaces the program's exit code with 66 and is told instead of a stop by the
    // player, which keeps the code.
    if (!replay.failure().empty()) {
      Complain("replay of " + Quote(command.replay_path) + " stopped: " + replay.failure());
      return kExitReplayDiverged;
    }
    if (replay.stopped_by_player()) Complain("replay stopped by the player");
    return code;
  }
  return pc::RunProgram(host, {}, &palominka::ProgramMain);
}

ExportResult ExportRecording(const host::replay::Recording& recording,
                             const std::string& program_path,
                             const host::replay::ExportHost::FileWriter& write) {
  sim::SimHostOptions options;
  options.program_path = program_path;
  host::replay::ExportHost exporter(options, write);
  host::replay::ReplayOptions replay_options;
  replay_options.fast = true;
  host::replay::ReplayHost replay(exporter, recording, replay_options);
  // Set only now because the replay host is built over the exporter. The lambda refers to the
  // local `replay`, so the clock is good only until this function returns.
  exporter.SetClock([&replay] { return replay.NowMs(); });
  ExportResult result;
  result.exit_code = pc::RunProgram(replay, {}, &palominka::ProgramMain);
  result.failure = replay.failure();
  result.end_ms = replay.NowMs();
  result.frames = exporter.frames();
  result.tones = exporter.tones();
  result.index = exporter.IndexText();
  result.last_text = exporter.final_text();
  result.write_failed = exporter.write_failed();
  return result;
}

int ExportToFolder(const ReplayCommand& command, const std::string& program_path) {
  std::string error;
  if (!host::EnsureFolder(command.export_dir, &error)) {
    Complain("cannot export into " + Quote(error));
    return kExitUsage;
  }
  const std::string folder = command.export_dir + "/";
  // Keeps only the first reason and lets later files still be tried. The calls below ignore the
  // returned value; `error` alone tells whether the export is whole.
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::string why;
    if (host::WriteWholeFile(folder + name, bytes, &why)) return true;
    if (error.empty()) error = why;
    return false;
  };
  const ExportResult result = ExportRecording(*command.recording, program_path, write);
  write("index.txt", result.index);
  write("screen.txt", result.last_text);
  // A little sound after the last edge, as a speaker lets it ring out.
  write("sound.wav", host::replay::SpeakerWav(result.tones, result.end_ms + 100));
  if (!error.empty()) {
    Complain("the export is incomplete: " + Quote(error));
    return kExitUsage;
  }
  std::printf("%zu pictures, sound.wav, screen.txt and index.txt in %s\n", result.frames.size(),
              Quote(command.export_dir).c_str());
  // Tested after the files and the summary, so a replay that stopped early still leaves what it
  // produced. A write error has already returned 64 by then and hides this message.
  if (!result.failure.empty()) {
    Complain("replay of " + Quote(command.replay_path) + " stopped: " + result.failure);
    return kExitReplayDiverged;
  }
  return result.exit_code;
}

}  // namespace app
