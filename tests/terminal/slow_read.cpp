// Preloaded into the program by the signal tests: every read of a file named
// palom.dat blocks for a long time, as a read from a network share that stopped
// answering does. A signal does not end the wait, as it does not end a read
// that the system restarts.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  using Read = ssize_t (*)(int, void*, size_t);
  static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, target, sizeof target - 1);
  constexpr char kName[] = "/palom.dat";
  if (length >= static_cast<ssize_t>(sizeof kName - 1) &&
      std::memcmp(target + length - (sizeof kName - 1), kName, sizeof kName - 1) == 0) {
    timespec left{30, 0};
    const int saved_errno = errno;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    errno = saved_errno;
  }
  return real(fd, buffer, count);
}
