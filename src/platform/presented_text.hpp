#pragma once
// The text screen as the host was last shown it, to tell the host which cells
// the next one changes: every cell whose character or attribute differs, and
// the cell the cursor left and the one it is on when the cursor moved, showed
// or hid.

#include <array>

#include "host/host.hpp"

namespace pc {

class PresentedText {
 public:
  // The cells of `screen` that differ from the one presented last (all of
  // them when none was, or when graphics came in between).
  host::ScreenRect ChangeOf(const host::ScreenView& screen) const;
  void Presented(const host::ScreenView& screen);
  // The host was shown something else since.
  void Forget() { known_ = false; }

 private:
  bool known_ = false;
  std::array<host::TextCell, host::kTextColumns * host::kTextRows> cells_{};
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  bool cursor_visible_ = false;
};

}  // namespace pc
