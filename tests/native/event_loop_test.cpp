#include "host/posix/event_loop.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <array>

namespace {

// A part of the wait made of a pipe (or of no descriptor at all) and a
// deadline the test sets; it counts how often the wait found it readable.
class PipePart : public host::EventSource {
 public:
  explicit PipePart(bool with_pipe = true) {
    if (with_pipe) {
      EXPECT_EQ(::pipe2(fds_.data(), O_CLOEXEC | O_NONBLOCK), 0);
    }
  }
  ~PipePart() override {
    for (const int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  void Write() { ASSERT_EQ(::write(fds_[1], "x", 1), 1); }
  int WaitFd() override { return fds_[0]; }
  int MsUntilDue() override { return due_ms; }
  void Readable() override { ++readable; }

  int due_ms = -1;
  int readable = 0;

 private:
  std::array<int, 2> fds_{-1, -1};
};

TEST(EventLoop, EachReadableDescriptorIsToldToItsOwnPart) {
  PipePart quiet, none(false), written;
  host::EventLoop loop;
  loop.Add(quiet);
  loop.Add(none);
  loop.Add(written);
  written.Write();
  loop.Wait(-1);
  EXPECT_EQ(quiet.readable, 0);
  EXPECT_EQ(none.readable, 0);
  EXPECT_EQ(written.readable, 1);
}

TEST(EventLoop, APartThatIsDueEndsTheWaitBeforeAnyPoll) {
  PipePart written, due(false);
  host::EventLoop loop;
  loop.Add(written);
  loop.Add(due);
  written.Write();
  due.due_ms = 0;
  loop.Wait(-1);
  EXPECT_EQ(written.readable, 0);
}

// A descriptor that turns readable half a minute from now: a wait that
// overlooks every limit ends there, which the test sees, instead of never.
class Backstop : public host::EventSource {
 public:
  Backstop() : fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
    const itimerspec in_half_a_minute{{0, 0}, {30, 0}};
    EXPECT_EQ(::timerfd_settime(fd_, 0, &in_half_a_minute, nullptr), 0);
  }
  ~Backstop() override { ::close(fd_); }
  int WaitFd() override { return fd_; }
  int MsUntilDue() override { return -1; }
  void Readable() override { reached = true; }
  bool reached = false;

 private:
  int fd_;
};

TEST(EventLoop, TheNearestDeadlineOrTheCallersLimitEndsTheWait) {
  Backstop backstop;
  PipePart later(false), soon(false);
  host::EventLoop loop;
  loop.Add(backstop);
  loop.Add(later);
  loop.Add(soon);
  later.due_ms = 60000;
  soon.due_ms = 1;
  loop.Wait(-1);
  EXPECT_FALSE(backstop.reached) << "the part due in 1 ms did not end the wait";
  soon.due_ms = -1;
  loop.Wait(1);
  EXPECT_FALSE(backstop.reached) << "the caller's 1 ms did not end the wait";
}

TEST(EventLoop, ARemovedPartIsNoLongerWatchedAndAddingTwiceWatchesOnce) {
  PipePart removed, kept;
  host::EventLoop loop;
  loop.Add(removed);
  loop.Add(kept);
  loop.Add(kept);
  loop.Remove(removed);
  removed.Write();
  kept.Write();
  loop.Wait(-1);
  EXPECT_EQ(removed.readable, 0);
  EXPECT_EQ(kept.readable, 1);
}

}  // namespace
