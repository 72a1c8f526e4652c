#pragma once
// Reads a terminal's keys from its input descriptor and decodes them
// (key_decoder.hpp), for the terminals whose input is raw: bytes of a key still
// arriving are kept until the escape delay is over, and a terminal that has
// gone (end of input, read error) is a quit request.

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.hpp"

namespace host {

class TerminalKeyReader {
 public:
  explicit TerminalKeyReader(int fd) : fd_(fd) {}

  // Appends the events of what arrived. The program pumps dozens of times a
  // millisecond while it polls for a key: the descriptor is asked once a
  // millisecond, or at once after a wait saw input.
  void Read(std::vector<InputEvent>& events);
  // For the host's event wait (event_loop.hpp): the input descriptor until
  // the terminal has gone, and the end of the escape delay while bytes of a
  // key are held back.
  int WaitFd() const { return closed_ ? -1 : fd_; }
  int MsUntilDue() const;
  void Readable() { ready_ = true; }

 private:
  int fd_;
  std::string pending_;  // input bytes of a key still arriving
  std::int64_t last_byte_ms_ = 0;
  std::uint8_t buttons_ = 0;
  bool closed_ = false;
  bool ready_ = true;  // a wait saw input arrive
  std::int64_t checked_ms_ = -1;
};

}  // namespace host
