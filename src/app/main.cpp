// Starts the program on the parts of this machine: a window when a display is
// there, the terminal it was started from, and the speaker.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/replay_run.hpp"
#include "host/common/window_state.hpp"
#include "host/native/native_host.hpp"
#include "host/native/window_state_file.hpp"
#include "host/posix/ending_signals.hpp"
#include "host/sdl/sdl_display.hpp"
#include "host/sdl/sdl_speaker.hpp"
#include "host/terminal/open_terminal.hpp"
#include "platform/machine.hpp"

namespace {

// The real path of the running program file.
std::string ProgramFilePath(const char* argv0) {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) return std::string(path, static_cast<std::size_t>(n));
  char* resolved = ::realpath(argv0, nullptr);
  std::string result = resolved ? resolved : argv0;
  std::free(resolved);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything else, and before any thread: from here on every signal
  // that ends processes ends this one cleanly.
  host::CatchEndingSignals();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  app::ReplayCommand replay;
  if (const int code = app::TakeReplayOptions(arguments, replay); code >= 0) return code;
  if (!replay.export_dir.empty()) return app::ExportToFolder(replay, ProgramFilePath(argv[0]));
  // The window's and the speaker's options; the program ignores them.
  const host::common::StartOptions options =
      host::common::ParseStartOptions(arguments, std::getenv("PALOMINKA_SCALE"));
  for (const std::string& complaint : options.complaints)
    std::fprintf(stderr, "palominka: %s\n", complaint.c_str());
  const std::string state_path = host::WindowStatePathOfThisProcess();
  const host::common::WindowState remembered = host::LoadWindowState(state_path, stderr);
  const host::common::WindowState this_run = host::common::WithStartOptions(remembered, options);
  // Full-screen in the terminal when standard input and output are one, plain lines otherwise.
  const std::unique_ptr<host::Terminal> opened_terminal = host::OpenTerminal();
  host::Terminal& terminal = *opened_terminal;
  host::SdlSpeaker speaker;
  host::SdlDisplay display;
  display.Configure(this_run);
  speaker.SetVolume(this_run.volume);
  host::NativeHost host(ProgramFilePath(argv[0]), std::move(arguments), &display, terminal,
                        speaker);
  const int code = host.ExitCodeAfter(app::RunCommanded(host, replay));
  // The terminal is back; closing the window and the audio device is all that is left.
  host::NoteOrderlyEnd(code);
  // The window's place, size and fullscreen as the player left them; the
  // scale and the volume as remembered (an option holds for its run only).
  if (const auto left = display.CurrentState()) {
    host::common::WindowState next = remembered;
    next.placement = left->placement;
    next.fullscreen = left->fullscreen;
    host::SaveWindowState(state_path, next, stderr);
  }
  return code;
}
