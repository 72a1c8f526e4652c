#include "host/posix/event_loop.hpp"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace host {

void EventLoop::Add(EventSource& part) {
  if (std::find(parts_.begin(), parts_.end(), &part) == parts_.end()) parts_.push_back(&part);
}

void EventLoop::Remove(EventSource& part) {
  parts_.erase(std::remove(parts_.begin(), parts_.end(), &part), parts_.end());
}

void EventLoop::Wait(int max_ms) {
  int timeout_ms = max_ms;
  for (EventSource* part : parts_) {
    const int due_ms = part->MsUntilDue();
    if (due_ms == 0) return;
    if (due_ms > 0) timeout_ms = timeout_ms < 0 ? due_ms : std::min(timeout_ms, due_ms);
  }
  // A descriptor below 0 is left out of the poll; its entry keeps the parts'
  // order, so each answer goes back to its own part.
  std::vector<pollfd> fds;
  fds.reserve(parts_.size());
  for (EventSource* part : parts_) fds.push_back({part->WaitFd(), POLLIN, 0});
  if (::poll(fds.data(), fds.size(), timeout_ms) <= 0) return;
  // A part may remove itself (or another) from the loop when told.
  const std::vector<EventSource*> asked = parts_;
  for (std::size_t i = 0; i < fds.size(); ++i)
    if (fds[i].fd >= 0 && fds[i].revents != 0) asked[i]->Readable();
}

}  // namespace host
