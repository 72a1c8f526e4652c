#pragma once
// What a terminal that cannot draw a screen shows of the text screens: each
// screen the program stays on, printed once as plain lines when it has
// settled. A cell is part of the picture once it has kept its content for
// kSettleMs (the title screen's turning bands never do, and stay blank); the
// picture is printed when it has stayed the same for kQuietMs and differs
// from the one printed last. Pure: the caller passes the time.

#include <array>
#include <cstdint>
#include <string>

#include "host/host.hpp"

namespace host {

class SettledScreen {
 public:
  static constexpr std::int64_t kSettleMs = 1000;
  static constexpr std::int64_t kQuietMs = 300;

  // The screen shows `view` from `now_ms` on.
  void Show(const ScreenView& view, std::int64_t now_ms);
  // The lines to print at `now_ms` (UTF-8, no escape sequence), or nothing.
  std::string TakeLines(std::int64_t now_ms);
  // How long a wait may last before TakeLines should be asked again: -1 when
  // nothing shown can still settle into something to print.
  int MsUntilDue(std::int64_t now_ms) const;
  // The lines printed last; empty when none were.
  const std::string& printed() const { return printed_; }

 private:
  static constexpr std::size_t kCells = kTextColumns * kTextRows;
  std::array<TextCell, kCells> cells_{};
  std::array<std::int64_t, kCells> changed_ms_{};
  std::int64_t last_change_ms_ = 0;
  bool shown_ = false;
  std::string candidate_;
  std::int64_t candidate_since_ms_ = 0;
  std::string printed_;
};

}  // namespace host
