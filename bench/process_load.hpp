#pragma once
// What a process costs while it idles, all of its threads counted: the share
// of one core it uses and how often its threads are switched out (each
// voluntary switch is a wake-up to come; involuntary ones are counted too).
// Read from /proc/PID/task/*/schedstat and .../status, sampled every 100 ms
// per thread, so that a thread that starts or ends during the measurement
// counts for the time it was there (to within one sample).

#include <sys/types.h>

#include <dirent.h>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "bench_util.hpp"

namespace bench {

struct ProcessLoad {
  double cpu_percent = 0;      // of one core
  double wakeups_per_s = 0;    // context switches of all threads per second
  double voluntary_per_s = 0;  // of which the threads gave the core up themselves
};

struct ThreadCounters {
  double cpu_ns = 0;
  long switches = 0;
  long voluntary = 0;
};

inline std::map<std::string, ThreadCounters> ReadThreads(pid_t pid) {
  std::map<std::string, ThreadCounters> threads;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return threads;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = tasks + "/" + entry->d_name;
    ThreadCounters counters;
    std::ifstream schedstat(task + "/schedstat");
    if (!(schedstat >> counters.cpu_ns)) continue;
    std::ifstream status(task + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.find("ctxt_switches:") != std::string::npos) {
        const long count = std::stol(line.substr(line.find(':') + 1));
        counters.switches += count;
        if (line.rfind("voluntary", 0) == 0) counters.voluntary += count;
      }
    threads[entry->d_name] = counters;
  }
  closedir(dir);
  return threads;
}

inline ProcessLoad MeasureLoad(pid_t pid, double seconds) {
  auto before = ReadThreads(pid);
  double cpu_ns = 0, switches = 0, voluntary = 0;
  const double start = NowMs();
  while (NowMs() - start < seconds * 1000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto now = ReadThreads(pid);
    for (const auto& [tid, counters] : now) {
      const auto old = before.find(tid);
      const ThreadCounters base = old != before.end() ? old->second : ThreadCounters{};
      cpu_ns += counters.cpu_ns - base.cpu_ns;
      switches += static_cast<double>(counters.switches - base.switches);
      voluntary += static_cast<double>(counters.voluntary - base.voluntary);
    }
    before = std::move(now);
  }
  const double elapsed_s = (NowMs() - start) / 1000;
  return {100 * cpu_ns / 1e9 / elapsed_s, switches / elapsed_s, voluntary / elapsed_s};
}

}  // namespace bench
