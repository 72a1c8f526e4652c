// The pictures the window shows: text mode cell by cell, the cursor, blinking,
// and the graphics frame through its palette.

#include "host/common/screen_render.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "fonts/pc_fonts.hpp"
#include "host/common/text_screen_renderer.hpp"

namespace {

using host::Rgb;
using host::ScreenView;
using host::TextCell;
using namespace host::common;
using base::BlinkPhase;
using base::BlinkPhaseAt;
using base::kCursorFirstRow;
using base::kCursorLastRow;
using base::NextBlinkChangeMs;

constexpr std::uint32_t kBlack = 0xFF000000, kBlue = 0xFF0000AA, kYellow = 0xFFFFFF55,
                        kLightGrey = 0xFFAAAAAA, kWhite = 0xFFFFFFFF, kBrown = 0xFFAA5500;

struct Cell {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(8 * 16, 0);
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * 8 + x)]; }
};

Cell Draw(TextCell cell, bool blinking_on = true) {
  Cell out;
  RenderTextCell(cell, blinking_on, out.pixels.data(), 8);
  return out;
}

TEST(ScreenRender, TextCellIsItsGlyphInItsColours) {
  // Yellow on blue; 'A' has lit and unlit dots in its rows.
  const Cell a = Draw({'A', 0x1E});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool lit = fonts::kFont8x16['A'][y] & (0x80 >> x);
      EXPECT_EQ(a.at(x, y), lit ? kYellow : kBlue) << x << "," << y;
    }
  // Brown is the PC's, not dark yellow; a full block is all foreground.
  const Cell block = Draw({0xDB, 0x06});
  for (std::uint32_t p : block.pixels) EXPECT_EQ(p, kBrown);
  // Code 0 and the space show only the background.
  for (const int c : {0, 32, 255}) {
    const Cell blank = Draw({static_cast<std::uint8_t>(c), 0x7F});
    for (std::uint32_t p : blank.pixels) EXPECT_EQ(p, kLightGrey);
  }
}

TEST(ScreenRender, TheBlinkBitBlinksTheGlyphOverANonBrightBackground) {
  // Attribute 0xF1: blink, background 7 (not 15), foreground 1.
  const Cell on = Draw({'A', 0xF1}, true);
  const Cell off = Draw({'A', 0xF1}, false);
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(off.at(x, y), kLightGrey);
      if (on.at(x, y) == kBlue) ++lit;
    }
  EXPECT_GT(lit, 10);
  // Without the blink bit the off phase changes nothing.
  EXPECT_EQ(Draw({'A', 0x71}, false).pixels, Draw({'A', 0x71}, true).pixels);
}

TEST(ScreenRender, BlinkPhasesFollowAVgaAt70Hz) {
  EXPECT_EQ(BlinkPhaseAt(0), (BlinkPhase{true, true}));
  EXPECT_EQ(BlinkPhaseAt(113), (BlinkPhase{true, true}));
  EXPECT_EQ(BlinkPhaseAt(115), (BlinkPhase{false, true}));  // 8 frames: 114.1 ms
  EXPECT_EQ(BlinkPhaseAt(229), (BlinkPhase{true, false}));  // 16 frames: 228.3 ms
  EXPECT_EQ(BlinkPhaseAt(343), (BlinkPhase{false, false}));
  EXPECT_EQ(BlinkPhaseAt(457), (BlinkPhase{true, true}));
  for (std::int64_t t : {0, 100, 114, 115, 5000, 123456}) {
    const std::int64_t next = NextBlinkChangeMs(t);
    EXPECT_GT(next, t);
    EXPECT_LE(next - t, 115);
    EXPECT_NE(BlinkPhaseAt(next), BlinkPhaseAt(next - 1)) << t;
  }
}

struct TextScreen {
  std::vector<TextCell> cells = std::vector<TextCell>(80 * 25, TextCell{' ', 0x07});
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(640 * 400, 0);
  ScreenView view;
  TextScreen() {
    view.mode = ScreenView::Mode::kText;
    view.cells = cells.data();
  }
  void Render(BlinkPhase phase) { RenderText(view, phase, pixels.data(), 640); }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * 640 + x)]; }
};

TEST(ScreenRender, TextScreenPutsCellsOnTheGridWithTheCursorUnderlined) {
  TextScreen s;
  s.cells[24 * 80 + 79] = {0xDB, 0x0F};  // bottom right: a white block
  s.cells[2 * 80 + 5] = {' ', 0x4E};     // row 3, column 6: red background, yellow cursor
  s.view.cursor_column = 5;
  s.view.cursor_row = 2;
  s.view.cursor_visible = true;
  s.Render({true, true});
  EXPECT_EQ(s.at(639, 399), kWhite);
  EXPECT_EQ(s.at(632, 384), kWhite);
  EXPECT_EQ(s.at(631, 384), kBlack);
  const int x0 = 5 * 8, y0 = 2 * 16;
  for (int line = 0; line < 16; ++line) {
    const bool cursor = line == kCursorFirstRow || line == kCursorLastRow;
    EXPECT_EQ(s.at(x0, y0 + line), cursor ? kYellow : 0xFFAA0000) << line;
    EXPECT_EQ(s.at(x0 + 7, y0 + line), cursor ? kYellow : 0xFFAA0000) << line;
  }
  // Its blink phase off, or hidden, the cursor is not drawn.
  s.Render({false, true});
  EXPECT_EQ(s.at(x0, y0 + kCursorFirstRow), 0xFFAA0000);
  s.view.cursor_visible = false;
  s.Render({true, true});
  EXPECT_EQ(s.at(x0, y0 + kCursorFirstRow), 0xFFAA0000);
  // Blinking is needed only for a visible cursor or a blinking cell.
  EXPECT_FALSE(TextScreenBlinks(s.view));
  s.cells[100].attribute = 0x87;
  EXPECT_TRUE(TextScreenBlinks(s.view));
}

// Drawing only the cells the screen says changed, and those the cursor and
// the blink phase touch, gives what drawing everything gives, through a row of
// screens: cells changed, the cursor moved, hidden and shown (which the
// screen does not list), blinking cells in both phases, the cursor over a
// blinking cell.
TEST(ScreenRender, TextScreenRendererDrawsWhatRenderTextDraws) {
  std::vector<TextCell> cells(80 * 25, TextCell{' ', 0x07});
  ScreenView view;
  view.cells = cells.data();
  const BlinkPhase all_on{true, true}, all_off{false, false}, cursor_only{true, false};
  const host::ScreenRect whole_screen{0, 0, 80, 25}, none{};
  struct Step {
    const char* what;
    std::function<void()> change;
    host::ScreenRect changed;
    BlinkPhase phase;
  };
  const std::vector<Step> steps = {
      {"the first screen", [] {}, none, all_on},
      {"a cell changes colour and character",
       [&] {
         cells[85] = {'A', 0x1E};
       },
       {5, 1, 1, 1},
       all_on},
      {"a cell changes colour only",
       [&] {
         cells[85] = {'A', 0x4E};
       },
       {5, 1, 1, 1},
       all_on},
      {"the cursor moves", [&] { view.cursor_column = 5, view.cursor_row = 1; }, none, all_on},
      {"the cursor goes dark", [] {}, none, all_off},
      {"it lights again", [] {}, none, all_on},
      {"it is hidden", [&] { view.cursor_visible = false; }, none, all_on},
      {"it is shown over a blinking cell",
       [&] {
         view.cursor_visible = true;
         cells[160] = {'B', 0x8C};
         cells[400] = {'D', 0x8E};  // and one away from the cursor
         view.cursor_column = 0, view.cursor_row = 2;
       },
       {0, 2, 1, 4},
       all_on},
      {"blinking cells go off, the cursor stays", [] {}, none, cursor_only},
      {"a blinking cell changes while off",
       [&] {
         cells[161] = {'C', 0xF1};
       },
       {1, 2, 1, 1},
       cursor_only},
      {"everything changes",
       [&] {
         std::fill(cells.begin(), cells.end(), TextCell{0xDB, 0x4A});
       },
       whole_screen, all_on},
  };
  TextScreenRenderer renderer;
  std::vector<std::uint32_t> whole(kTextModeWidth * kTextModeHeight), before;
  for (const Step& step : steps) {
    step.change();
    view.changed = step.changed;
    const std::uint32_t* drawn = renderer.Render(view, step.phase);
    RenderText(view, step.phase, whole.data(), kTextModeWidth);
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), drawn)) << step.what;
    // What it tells changed holds every pixel that did.
    if (!before.empty()) {
      const Region told = renderer.changed();
      int outside = 0;
      for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
          outside += whole[i] != before[i] &&
                     !(x >= told.x && x < told.x + told.w && y >= told.y && y < told.y + told.h);
        }
      EXPECT_EQ(outside, 0) << step.what;
    }
    before = whole;
  }
}

TEST(ScreenRender, GraphicsGoThroughThePalette) {
  std::vector<std::uint8_t> indexes(640 * 480, 0);
  indexes[0] = 1;
  indexes[640 * 479 + 639] = 15;
  indexes[640 * 240 + 320] = 7;
  std::array<Rgb, 16> palette{};
  palette[0] = {0x00, 0xAA, 0xAA};  // index 0 as SetBkColor(3) leaves it
  palette[1] = {0x00, 0x00, 0xAA};
  palette[7] = {0xAA, 0xAA, 0xAA};
  palette[15] = {0xFF, 0xFF, 0xFF};
  const int pitch = 700;  // a texture row may be longer than the picture's
  std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * 480, 0x12345678);
  RenderGraphics(indexes.data(), palette, out.data(), pitch);
  EXPECT_EQ(out[0], kBlue);
  EXPECT_EQ(out[1], 0xFF00AAAA);
  EXPECT_EQ(out[static_cast<std::size_t>(479 * pitch + 639)], kWhite);
  EXPECT_EQ(out[static_cast<std::size_t>(240 * pitch + 320)], kLightGrey);
  EXPECT_EQ(out[640], 0x12345678u);  // beyond the row: untouched
}

}  // namespace

namespace {

// A picture whose every pixel tells where it came from: x in the low 16 bits,
// y in the high.
std::vector<std::uint32_t> Coordinates(int w, int h) {
  std::vector<std::uint32_t> p(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint32_t>(y) << 16 | x;
  return p;
}

TEST(ScreenRender, ScalingTakesThePixelUnderEachCentre) {
  struct Case {
    int src_w, src_h;
    Region box;  // in a 1400 x 1100 output
  };
  const Case cases[] = {
      {640, 480, {60, 70, 1280, 960}},  // twice: every pixel a 2 x 2 block
      {640, 400, {0, 0, 1280, 960}},    // text mode at 4:3: rows 2 or 3 high
      {640, 480, {100, 0, 800, 600}},   // 1.25
      {640, 480, {0, 0, 320, 240}},     // half: every other pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.src_w << "x" << c.src_h << " onto " << c.box.w << "x" << c.box.h);
    const auto src = Coordinates(c.src_w, c.src_h);
    std::vector<std::uint32_t> out(1400 * 1100, 0xDEADBEEF);
    const Region drawn = ScaleNearest(src.data(), c.src_w, c.src_h, {0, 0, c.src_w, c.src_h},
                                      out.data(), 1400, c.box);
    EXPECT_EQ(drawn, c.box);
    std::vector<int> row_heights(static_cast<std::size_t>(c.src_h), 0);
    for (int dy = 0; dy < c.box.h; ++dy)
      for (int dx = 0; dx < c.box.w; ++dx) {
        const std::uint32_t v = out[static_cast<std::size_t>((c.box.y + dy) * 1400 + c.box.x + dx)];
        const double centre_x = (dx + 0.5) * c.src_w / c.box.w;
        const double centre_y = (dy + 0.5) * c.src_h / c.box.h;
        ASSERT_EQ(v & 0xFFFF, static_cast<std::uint32_t>(centre_x)) << dx << "," << dy;
        ASSERT_EQ(v >> 16, static_cast<std::uint32_t>(centre_y)) << dx << "," << dy;
        if (dx == 0) ++row_heights[v >> 16];
      }
    // Outside the box nothing is touched.
    EXPECT_EQ(std::count(out.begin(), out.end(), 0xDEADBEEF), 1400 * 1100 - c.box.w * c.box.h);
    if (c.src_h == 400) {
      for (int h : row_heights) EXPECT_TRUE(h == 2 || h == 3) << h;
    }
  }
}

TEST(ScreenRender, OnlyWhatChangedIsScaledAgain) {
  auto before = Coordinates(640, 480);
  auto after = before;
  after[static_cast<std::size_t>(200 * 640 + 100)] = 1;  // one pixel, and a block
  for (int y = 300; y < 310; ++y)
    for (int x = 500; x < 520; ++x) after[static_cast<std::size_t>(y * 640 + x)] = 2;
  const Region changed = ChangedRegion(after.data(), before.data(), 640, 480);
  EXPECT_EQ(changed, (Region{100, 200, 420, 110}));
  EXPECT_TRUE(ChangedRegion(before.data(), before.data(), 640, 480).empty());

  // Scaling the changed region alone gives the same window as scaling all.
  const Region box{100, 0, 800, 600};
  std::vector<std::uint32_t> whole(1000 * 600, 0), partial(1000 * 600, 0);
  ScaleNearest(after.data(), 640, 480, {0, 0, 640, 480}, whole.data(), 1000, box);
  ScaleNearest(before.data(), 640, 480, {0, 0, 640, 480}, partial.data(), 1000, box);
  const Region drawn = ScaleNearest(after.data(), 640, 480, changed, partial.data(), 1000, box);
  EXPECT_EQ(partial, whole);
  // The part written covers the change and not much more (1.25 x its size).
  EXPECT_EQ(drawn, (Region{100 + 125, 250, 525, 137}));
}

}  // namespace
