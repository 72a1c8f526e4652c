// The real program in its window (under X; bench/run_window_benchmarks.sh
// starts a private Xvfb): what it costs while it idles, all threads counted
// (CPU as a share of one core, and wake-ups a second from the threads' context
// switches), at the first wait of a game, while the reels spin and on the
// title screen; and its peak memory with the window open. References measured
// in the same run: a loop of 1 ms sleeps, and a PC emulator (DOSBox) idling at
// its own prompt when one is installed.
// Targets: at the first wait at most 0.3 % and 20 a second; while the reels
// spin 0.6 % and 100; on the title screen 2 % and 200; 60 MB.
//
//   bench_program PALOMINKA

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench_util.hpp"
#include "process_load.hpp"

namespace {

namespace fs = std::filesystem;

// VmHWM: the most resident memory the process had, in MB.
double PeakMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// Starts the program in `dir` with `argument` (none when null); its standard input is the read
// end of `input` when given.
pid_t Start(const fs::path& dir, const char* argument, bool with_display, int input) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    if (!with_display) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
    }
    if (input >= 0) dup2(input, STDIN_FILENO);
    if (FILE* null = freopen("/dev/null", "w", stdout)) (void)null;
    execl("./palominka", "palominka", argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void Report(const char* what, const bench::ProcessLoad& load) {
  std::printf("  %-44s %6.2f %% of one core, %6.1f wake-ups/s (%.1f voluntary)\n", what,
              load.cpu_percent, load.wakeups_per_s, load.voluntary_per_s);
}

bool Within(const bench::ProcessLoad& load, double cpu_percent, double wakeups_per_s) {
  return load.cpu_percent <= cpu_percent && load.wakeups_per_s <= wakeups_per_s;
}

// A PC emulator idling at its own prompt, measured the same way, where one is
// installed; negative figures when none is.
bench::ProcessLoad EmulatorAtItsPrompt(const fs::path& dir) {
  if (std::system("command -v dosbox >/dev/null 2>&1") != 0) return {-1, -1};
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("HOME", dir.c_str(), 1);  // its configuration file goes there
    if (FILE* null = freopen("/dev/null", "w", stdout)) (void)null;
    if (FILE* null = freopen("/dev/null", "w", stderr)) (void)null;
    execlp("dosbox", "dosbox", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const bench::ProcessLoad load = bench::MeasureLoad(pid, 5.0);
  Stop(pid);
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PALOMINKA\n", argv[0]);
    return 2;
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::puts("bench_program: no DISPLAY (run it under X, e.g. bench/run_window_benchmarks.sh)");
    return 77;
  }
  char dir_template[] = "/tmp/bench_program.XXXXXX";
  const fs::path dir = mkdtemp(dir_template);
  fs::copy_file(argv[1], dir / "palominka");
  fs::permissions(dir / "palominka", fs::perms::owner_all);

  // Reference: a loop of nothing but 1 ms sleeps, the way a pause used to wait.
  const pid_t sleeper = fork();
  if (sleeper == 0)
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bench::ProcessLoad sleep_loop = bench::MeasureLoad(sleeper, 3.0);
  Stop(sleeper);
  const bench::ProcessLoad emulator = EmulatorAtItsPrompt(dir);

  // The program in its window, with sound (into the disk driver): the first
  // wait of a game, once the speaker has closed its device after the
  // silence; then the reels.
  const pid_t game = Start(dir, "/u", true, -1);
  const std::string wid =
      Run("timeout 20 xdotool search --sync --onlyvisible --name '^Palominka$' | head -1");
  if (wid.empty()) {
    std::puts("bench_program: the window did not appear");
    Stop(game);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const bench::ProcessLoad waiting = bench::MeasureLoad(game, 5.0);
  Run("xdotool key --window " + wid + " space");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const bench::ProcessLoad spinning = bench::MeasureLoad(game, 5.0);
  const double peak = PeakMb(game);
  Run("xdotool key --window " + wid + " Escape 2>/dev/null");
  int status = 0;
  waitpid(game, &status, 0);

  // The title screen: its bands step every 20 ms, each step with a tone.
  const pid_t title = Start(dir, nullptr, true, -1);  // no /u: the title first
  const std::string title_wid =
      Run("timeout 20 xdotool search --sync --onlyvisible --name '^Palominka$' | head -1");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const bench::ProcessLoad title_screen =
      title_wid.empty() ? bench::ProcessLoad{-1, -1} : bench::MeasureLoad(title, 5.0);
  // The same with the window unmapped, as a window manager does to a
  // minimised window: nothing of it is seen, so nothing need be drawn.
  bench::ProcessLoad title_unmapped{-1, -1};
  if (!title_wid.empty()) {
    Run("xdotool windowunmap " + title_wid);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    title_unmapped = bench::MeasureLoad(title, 5.0);
  }
  Stop(title);

  // Reference for memory: the same program without a display, waiting in the
  // terminal after its failed graphics start.
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return 1;
  const pid_t terminal_only = Start(dir, "/u", false, pipe_fds[0]);
  close(pipe_fds[0]);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const double terminal_peak = PeakMb(terminal_only);
  const bench::ProcessLoad terminal_waiting = bench::MeasureLoad(terminal_only, 3.0);
  if (write(pipe_fds[1], "x", 1) != 1) kill(terminal_only, SIGTERM);
  close(pipe_fds[1]);
  waitpid(terminal_only, nullptr, 0);
  fs::remove_all(dir);

  std::puts(
      "the program idling, all threads counted (5 s each; the involuntary switches grow "
      "with the machine's load):");
  Report("at the first wait of a game (window open)", waiting);
  Report("while the reels spin", spinning);
  Report("on the title screen", title_screen);
  Report("on the title screen, window unmapped", title_unmapped);
  std::puts("  references measured in the same run:");
  Report("a loop of 1 ms sleeps", sleep_loop);
  if (emulator.cpu_percent >= 0)
    Report("DOSBox idling at its prompt", emulator);
  else
    std::puts("  (no DOSBox installed to measure beside it)");
  Report("the program waiting in a terminal, no display", terminal_waiting);
  std::printf(
      "  targets (0.3 %%, 20/s; 0.6 %%, 100/s; 2 %%, 200/s): first wait %s, reels %s, title %s\n",
      bench::Verdict(Within(waiting, 0.3, 20)), bench::Verdict(Within(spinning, 0.6, 100)),
      bench::Verdict(Within(title_screen, 2, 200)));
  std::printf("peak memory with the window open: %.1f MB\n", peak);
  std::printf("  reference: the same program without a display: %.1f MB\n", terminal_peak);
  std::printf("  target 60 MB: %s\n", bench::Verdict(peak <= 60));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
