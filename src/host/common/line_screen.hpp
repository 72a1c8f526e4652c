#pragma once
// The text screen that plain line output leaves on a PC: code page 437 bytes
// written at a cursor in light grey on black, wrapping at the last column and
// scrolling at the bottom row, as DOS prints. A host that has no terminal to
// print to shows this screen instead.

#include <array>
#include <string_view>

#include "host/host.hpp"

namespace host::common {

class LineScreen {
 public:
  LineScreen() { cells_.fill(TextCell{}); }
  // '\n' ends a line; every other byte is shown as its glyph.
  void Write(std::string_view cp437_bytes);
  // The screen as a host is shown it; valid while this object lives.
  ScreenView View() const;
  bool empty() const { return !written_; }

 private:
  void NewLine();

  std::array<TextCell, kTextColumns * kTextRows> cells_{};
  int column_ = 0;
  int row_ = 0;
  bool written_ = false;
};

}  // namespace host::common
