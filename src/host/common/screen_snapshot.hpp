#pragma once
// An owned copy of the program's screen, for a host that draws it later than
// Present hands it over (on a thread of its own, at the page's next frame):
// the graphics frame and its palette, or the text cells and the cursor, and
// whether anything on it blinks.

#include <array>
#include <cstdint>
#include <vector>

#include "host/host.hpp"

namespace host::common {

class ScreenSnapshot {
 public:
  ScreenSnapshot();
  // Copies what `screen` shows.
  void Take(const ScreenView& screen);
  // The copy, valid until the next Take.
  ScreenView View() const;
  ScreenView::Mode mode() const { return mode_; }
  // Whether a screen was taken yet.
  bool taken() const { return taken_; }
  // A visible cursor or a cell with the blink bit: the picture changes with
  // the blink phase.
  bool Blinks() const { return blinks_; }

 private:
  ScreenView::Mode mode_ = ScreenView::Mode::kText;
  std::vector<std::uint8_t> pixels_;
  std::array<Rgb, 16> palette_{};
  std::array<TextCell, kTextColumns * kTextRows> cells_{};
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  bool cursor_visible_ = false;
  bool blinks_ = false;
  bool taken_ = false;
};

}  // namespace host::common
