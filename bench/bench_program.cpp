// The real program in its window (under X; bench/run_window_benchmarks.sh
// starts a private Xvfb): the CPU it uses while it waits at the first wait of
// a game and while the reels spin, and its peak memory with the window open.
// Targets: at most 2 % and 5 % of one core; 60 MB.
//
//   bench_program PALOMINKA

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench_util.hpp"

namespace {

namespace fs = std::filesystem;

// CPU time of all threads of `pid` so far, in ms (from the scheduler's own
// nanosecond counters).
double CpuMs(pid_t pid) {
  double total_ns = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
      double ns = 0;
      if (in >> ns) total_ns += ns;
    }
    closedir(dir);
  }
  return total_ns / 1e6;
}

// The share of one core `pid` uses over `seconds`.
double CpuPercent(pid_t pid, double seconds) {
  const double cpu0 = CpuMs(pid), wall0 = bench::NowMs();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return 100 * (CpuMs(pid) - cpu0) / (bench::NowMs() - wall0);
}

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

// Starts the program in `dir` with `argument`; its standard input is the read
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

  // Reference: a busy loop measured the same way is one whole core.
  const pid_t busy = fork();
  if (busy == 0) {
    volatile unsigned long spins = 0;
    for (;;) spins = spins + 1u;
  }
  const double busy_percent = CpuPercent(busy, 1.0);
  kill(busy, SIGKILL);
  waitpid(busy, nullptr, 0);
  // Reference: the floor of waiting in 1 ms steps, as the machine idles while
  // the program polls: a loop of nothing but 1 ms sleeps on this machine.
  const pid_t sleeper = fork();
  if (sleeper == 0)
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const double sleep_floor = CpuPercent(sleeper, 3.0);
  kill(sleeper, SIGKILL);
  waitpid(sleeper, nullptr, 0);

  // The program in its window, with sound (into the disk driver).
  const pid_t game = Start(dir, "/u", true, -1);
  const std::string wid =
      Run("timeout 20 xdotool search --sync --onlyvisible --name '^Palominka$' | head -1");
  if (wid.empty()) {
    std::puts("bench_program: the window did not appear");
    kill(game, SIGKILL);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const double waiting = CpuPercent(game, 5.0);
  Run("xdotool key --window " + wid + " space");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const double spinning = CpuPercent(game, 5.0);
  const double peak = PeakMb(game);
  Run("xdotool key --window " + wid + " Escape 2>/dev/null");
  int status = 0;
  waitpid(game, &status, 0);

  // Reference for memory: the same program without a display, waiting in the
  // terminal after its failed graphics start.
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return 1;
  const pid_t terminal_only = Start(dir, "/u", false, pipe_fds[0]);
  close(pipe_fds[0]);
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  const double terminal_peak = PeakMb(terminal_only);
  const double terminal_waiting = CpuPercent(terminal_only, 3.0);
  if (write(pipe_fds[1], "x", 1) != 1) kill(terminal_only, SIGTERM);
  close(pipe_fds[1]);
  waitpid(terminal_only, nullptr, 0);
  fs::remove_all(dir);

  std::printf("CPU at the first wait of a game (window open, 5 s): %.2f %% of one core\n", waiting);
  std::printf("CPU while the reels spin (5 s): %.2f %% of one core\n", spinning);
  std::printf(
      "  reference: a busy loop measured the same way: %.1f %%; a loop of 1 ms sleeps: "
      "%.2f %%; the program waiting in the terminal without a display: %.2f %%\n",
      busy_percent, sleep_floor, terminal_waiting);
  std::printf("  targets at most 2 %% and 5 %%: %s, %s\n", bench::Verdict(waiting <= 2),
              bench::Verdict(spinning <= 5));
  std::printf("peak memory with the window open: %.1f MB\n", peak);
  std::printf("  reference: the same program without a display: %.1f MB\n", terminal_peak);
  std::printf("  target 60 MB: %s\n", bench::Verdict(peak <= 60));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
