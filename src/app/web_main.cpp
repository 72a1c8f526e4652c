// Starts the program in a browser page. The page names the program file in
// argv[0] (it has put it in the browser's storage, beside palom.dat) and turns
// the page's address into the other arguments; `--replay FILE` plays back a
// recording that the page has put in its file system.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "game/game_loop.hpp"
#include "host/replay/recording.hpp"
#include "host/replay/replay_host.hpp"
#include "host/web/page_imports.hpp"
#include "host/web/web_host.hpp"
#include "platform/machine.hpp"

namespace {

// The recording at `path` played back over `host`; the exit code.
int Replay(host::Host& host, const std::string& path) {
  // The page wrote the file itself, whole; its size is known before it is read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  std::string text;
  if (size > 0 && static_cast<std::uint64_t>(size) <= host::replay::kMostRecordingBytes) {
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
  } else if (size > 0) {
    host.WriteErrorOutput("palominka: the recording is larger than 16 MB\n");
    return 65;
  }
  host::replay::ParseResult parsed = host::replay::ParseRecording(text);
  if (!parsed.recording) {
    host.WriteErrorOutput("palominka: the recording is refused: " + parsed.error + "\n");
    return 65;
  }
  host::replay::ReplayHost replay(host, std::move(*parsed.recording));
  const int code = pc::RunProgram(replay, {}, &palominka::ProgramMain);
  if (!replay.failure().empty()) {
    host.WriteErrorOutput("palominka: the replay stopped: " + replay.failure() + "\n");
    return 66;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  host::WebHost host(argc > 0 ? argv[0] : "", arguments, host::web::ThePage());
  const int code = arguments.size() == 2 && arguments[0] == "--replay"
                       ? Replay(host, arguments[1])
                       : pc::RunProgram(host, {}, &palominka::ProgramMain);
  palominka_program_ended(code);
  return code;
}
