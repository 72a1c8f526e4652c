#include "host/posix/ending_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include "host/posix/posix_clock.hpp"

namespace host {
namespace {

// What a handler may touch. The handler may run on any thread, on two at
// once for two signals: the flags are lock-free atomics, not plain
// sig_atomic_t, so that those writes do not race.
std::atomic<int> end_requested{0};
std::atomic<int> ending_signal_came{0};
int wake_pipe[2] = {-1, -1};      // the waits of the program
int watchdog_pipe[2] = {-1, -1};  // the watchdog: the number of each signal
std::atomic<void (*)()> emergency_restore{nullptr};
std::atomic<int> orderly_exit_code{-1};
std::atomic<bool> installed{false};
std::atomic<bool> request_taken{false};

static_assert(std::atomic<void (*)()>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "used from a signal handler");

// Every signal whose default action ends the process, faults aside.
std::vector<int> EndingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM,
                              SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
  return signals;
}

void WriteByte(int fd, unsigned char byte) {
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
}

void OnEndingSignal(int signal_number) {
  const int saved_errno = errno;
  end_requested = 1;
  ending_signal_came = 1;
  WriteByte(wake_pipe[1], 1);
  WriteByte(watchdog_pipe[1], static_cast<unsigned char>(signal_number));
  errno = saved_errno;
}

void SleepMs(int ms) {
  timespec delay{ms / 1000, static_cast<long>(ms % 1000) * 1000000};
  while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
  }
}

// Waits for the first ending signal, gives the program kOrderlyEndMs to end,
// then ends it.
void* Watchdog(void*) {
  unsigned char signal_number = 0;
  while (::read(watchdog_pipe[0], &signal_number, 1) != 1) {
    if (errno != EINTR) return nullptr;
  }
  SleepMs(kOrderlyEndMs);
  // A program that took the request is on its way out: it gets a little
  // longer (a loaded machine) before it is taken for stuck.
  for (int waited_ms = kOrderlyEndMs;
       request_taken.load() && orderly_exit_code.load() < 0 && waited_ms < kTakenRequestEndMs;
       waited_ms += 5)
    SleepMs(5);
  const int code = orderly_exit_code.load();
  if (code >= 0) ::_exit(code);  // only leaving was left to do
  if (void (*restore)() = emergency_restore.load()) restore();
  if (signal_number == 0) ::_exit(1);  // no signal: an end that RequestEnd asked for
  // The signal's own default action, so that the parent sees how it ended.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal_number, &fallback, nullptr);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal_number);
  ::_exit(128 + signal_number);  // a signal whose default action does not end
}

bool MakePipe(int fds[2]) {
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  return true;
}

}  // namespace

void CatchEndingSignals() {
  if (installed.exchange(true)) return;
  if (!MakePipe(wake_pipe) || !MakePipe(watchdog_pipe)) return;
  // The watchdog blocks on its pipe; the handler must never block writing.
  ::fcntl(watchdog_pipe[0], F_SETFL, ::fcntl(watchdog_pipe[0], F_GETFL) & ~O_NONBLOCK);

  // The watchdog takes no signal itself: they go to the program's threads.
  sigset_t all{};
  sigset_t previous{};
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  pthread_t thread{};
  pthread_attr_t attributes{};
  ::pthread_attr_init(&attributes);
  ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  const bool started = ::pthread_create(&thread, &attributes, Watchdog, nullptr) == 0;
  ::pthread_attr_destroy(&attributes);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!started) return;

  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : EndingSignals()) {
    struct sigaction before {};
    if (::sigaction(signal_number, nullptr, &before) != 0) continue;
    if (before.sa_handler == SIG_IGN) continue;  // ignored by whoever started the program
    ::sigaction(signal_number, &action, nullptr);
  }
}

void RequestEnd() {
  OnEndingSignal(0);
}

bool TakeEndRequest() {
  if (end_requested.exchange(0) == 0) return false;
  request_taken.store(true);
  return true;
}

bool EndingSignalCame() {
  return ending_signal_came != 0;
}

void DrainWakes() {
  if (wake_pipe[0] < 0) return;
  char drain[64];
  while (::read(wake_pipe[0], drain, sizeof drain) > 0) {
  }
}

void WakeWaits() {
  const int saved_errno = errno;
  WriteByte(wake_pipe[1], 1);
  errno = saved_errno;
}

EventSource& EndingSignalEvents() {
  class Events : public EventSource {
   public:
    int WaitFd() override { return wake_pipe[0]; }
    int MsUntilDue() override { return end_requested != 0 ? 0 : -1; }
    void Readable() override { DrainWakes(); }
  };
  static Events events;
  return events;
}

void SetEmergencyRestore(void (*restore)()) {
  emergency_restore.store(restore);
}

void NoteOrderlyEnd(int exit_code) {
  orderly_exit_code.store(exit_code < 0 ? 1 : exit_code);
}

void SleepUntilOrEndRequest(std::int64_t deadline_ms) {
  if (wake_pipe[0] < 0) {
    SleepUntilMonotonic(deadline_ms);
    return;
  }
  for (;;) {
    if (end_requested) return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t left_ns =
        deadline_ms * 1000000 - (std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec);
    if (left_ns <= 0) return;
    const timespec timeout{static_cast<time_t>(left_ns / 1000000000),
                           static_cast<long>(left_ns % 1000000000)};
    pollfd wake{wake_pipe[0], POLLIN, 0};
    if (::ppoll(&wake, 1, &timeout, nullptr) > 0 && !end_requested) DrainWakes();
  }
}

}  // namespace host
