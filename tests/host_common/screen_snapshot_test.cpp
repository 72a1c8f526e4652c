// The owned copy of the screen that the window and the page draw later: it
// copies only what each screen says changed, and holds the union of the
// changes not drawn yet.

#include "host/common/screen_snapshot.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::ScreenRect;
using host::ScreenView;

struct Frame {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 480, 1);
  ScreenView view;
  Frame() {
    view.mode = ScreenView::Mode::kGraphics;
    view.pixels = pixels.data();
  }
  void Fill(ScreenRect r, std::uint8_t index) {
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) pixels[static_cast<std::size_t>(y * 640 + x)] = index;
    view.changed = r;
  }
};

bool SamePixels(const ScreenView& a, const std::vector<std::uint8_t>& b) {
  return std::equal(b.begin(), b.end(), a.pixels);
}

TEST(ScreenSnapshot, TwoScreensBetweenDrawsLeaveTheUnionOfTheirChanges) {
  Frame frame;
  host::common::ScreenSnapshot snapshot;
  frame.view.changed = {};  // the first screen counts whole whatever it says
  snapshot.Take(frame.view);
  EXPECT_EQ(snapshot.changed(), (ScreenRect{0, 0, 640, 480}));
  snapshot.ClearChanged();

  frame.Fill({23, 168, 125, 135}, 4);
  snapshot.Take(frame.view);
  frame.Fill({303, 168, 125, 135}, 5);
  snapshot.Take(frame.view);
  EXPECT_EQ(snapshot.View().changed, (ScreenRect{23, 168, 405, 135}));
  EXPECT_TRUE(SamePixels(snapshot.View(), frame.pixels));

  // A change outside what the screen says is not copied: the rectangle is
  // trusted.
  snapshot.ClearChanged();
  frame.pixels[0] = 9;
  frame.Fill({600, 0, 1, 1}, 7);
  snapshot.Take(frame.view);
  EXPECT_EQ(snapshot.View().pixels[0], 1);
  EXPECT_EQ(snapshot.View().pixels[600], 7);
}

TEST(ScreenSnapshot, APaletteOrModeChangeCountsAsAWholeChange) {
  Frame frame;
  host::common::ScreenSnapshot snapshot;
  snapshot.Take(frame.view);
  snapshot.ClearChanged();
  frame.view.palette[0] = {0, 0, 0xAA};
  frame.view.changed = {};
  snapshot.Take(frame.view);
  EXPECT_EQ(snapshot.changed(), (ScreenRect{0, 0, 640, 480}));

  std::vector<host::TextCell> cells(80 * 25, host::TextCell{'x', 0x1F});
  ScreenView text;
  text.cells = cells.data();
  text.changed = {3, 3, 1, 1};
  snapshot.ClearChanged();
  snapshot.Take(text);
  EXPECT_EQ(snapshot.changed(), (ScreenRect{0, 0, 80, 25}));
  EXPECT_EQ(snapshot.View().cells[0], cells[0]);
  EXPECT_TRUE(snapshot.Blinks());  // the cursor is visible
}

}  // namespace
