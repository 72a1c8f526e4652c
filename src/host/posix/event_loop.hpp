#pragma once
// The one wait of a host on a real machine. Each part that can have input for
// the program (the window, the terminal, the ending signals, a controller)
// registers as an EventSource: a descriptor that turns readable when it has
// something, and a deadline of its own for what comes without one (the bytes
// of a key still arriving, a screen settling). Wait blocks in one poll on all
// of them.

#include <vector>

namespace host {

class EventSource {
 public:
  virtual ~EventSource() = default;
  // The descriptor to watch; -1: none for now.
  virtual int WaitFd() = 0;
  // How many ms until the part has something although its descriptor may not
  // say so: 0 now, -1 not before the descriptor turns readable.
  virtual int MsUntilDue() = 0;
  // A wait saw the descriptor readable (or hung up, or in error).
  virtual void Readable() = 0;
};

class EventLoop {
 public:
  // A part stays registered until removed; it must outlive its registration.
  void Add(EventSource& part);
  void Remove(EventSource& part);
  // Blocks until a part is due or its descriptor is readable, or `max_ms`
  // have passed (-1: no limit of its own). Returns at once when one is due.
  void Wait(int max_ms);

 private:
  std::vector<EventSource*> parts_;
};

}  // namespace host
