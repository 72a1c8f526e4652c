#pragma once
// A flag that a wait can watch as a file descriptor: Set makes the descriptor
// readable until Reset. Set may be called from any thread and from a signal
// handler. Without an eventfd (or when it cannot be made) fd() is -1 and a
// wait sees nothing.

namespace host {

class WakeSignal {
 public:
  WakeSignal();
  ~WakeSignal();
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;

  void Set() const;
  void Reset() const;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace host
