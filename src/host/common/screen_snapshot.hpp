#pragma once
// An owned copy of the program's screen, for a host that draws it later than
// Present hands it over (on a thread of its own, at the page's next frame):
// the graphics frame and its palette, or the text cells and the cursor;
// whether anything on it blinks; and what changed since it was last drawn.
//
// Each Take copies only what the screen says changed, and adds that to the
// change not drawn yet: a host that takes several screens between two draws
// draws the union of their changes.

#include <array>
#include <cstdint>
#include <vector>

#include "host/host.hpp"

namespace host::common {

class ScreenSnapshot {
 public:
  ScreenSnapshot();
  // Copies what `screen` shows. The whole screen counts as changed at the
  // first Take, at a change of mode and at a change of the palette.
  void Take(const ScreenView& screen);
  // The copy, with `changed` the change not drawn yet; valid until the next
  // Take.
  ScreenView View() const;
  ScreenView::Mode mode() const { return mode_; }
  // Whether a screen was taken yet.
  bool taken() const { return taken_; }
  // A visible cursor or a cell with the blink bit: the picture changes with
  // the blink phase.
  bool Blinks() const { return blinks_; }
  // The change not drawn yet (frame pixels, or cells), and its end once drawn.
  ScreenRect changed() const { return changed_; }
  void ClearChanged() { changed_ = {}; }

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
  ScreenRect changed_;
};

}  // namespace host::common
