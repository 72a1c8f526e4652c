// What reaches the page's canvas: the program's whole game on the simulated
// host, each present drawn by the page as the browser would ask for it. The
// canvas must always hold the frame the machine shows, and a reel redrawn
// must reach it as that reel's rectangle alone.

#include "host/web/page_screen.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/common/screen_render.hpp"
#include "support/run_game.hpp"

namespace {

using host::ScreenRect;
using host::ScreenView;

// The frame of `view` as the canvas takes it (red, green, blue, alpha), drawn
// whole.
std::vector<std::uint8_t> WholeRgba(const ScreenView& view, std::int64_t now_ms) {
  std::vector<std::uint32_t> argb(640 * 480);
  int height = 480;
  if (view.mode == ScreenView::Mode::kGraphics) {
    host::common::RenderGraphics(view.pixels, view.palette, argb.data(), 640);
  } else {
    height = 400;
    host::common::RenderText(view, base::BlinkPhaseAt(now_ms), argb.data(), 640);
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(640) * height * 4);
  for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
    rgba[4 * i] = static_cast<std::uint8_t>(argb[i] >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(argb[i]);
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba;
}

// Reel window 1..3 with its frame, as the game draws it.
ScreenRect Reel(int n) {
  return {140 * n - 117, 168, 125, 135};
}

// Every present of a run drawn as the page draws it; how many left the canvas
// other than the machine's screen.
int MismatchesOver(sim::SimOptions options, int* presents) {
  host::web::PageScreen page;
  int mismatches = 0;
  *presents = 0;
  options.on_present = [&](const ScreenView& view) {
    const std::int64_t now = *presents * 37;
    page.Show(view);
    const int height = page.Draw(now);
    const std::vector<std::uint8_t> whole = WholeRgba(view, now);
    ++*presents;
    if (height * 640 * 4 != static_cast<int>(whole.size()) ||
        std::memcmp(page.rgba(), whole.data(), whole.size()) != 0)
      ++mismatches;
  };
  testing_support::RunGame(std::move(options));
  return mismatches;
}

// The title screen's bands change colour without a character changing, and
// the closing banner writes text over text.
TEST(PageScreen, TheCanvasShowsTheTitleScreenAsTheMachineDoes) {
  sim::SimOptions title;
  title.arguments = {"/s"};
  title.script.Key(1500, 27);
  int presents = 0;
  EXPECT_EQ(MismatchesOver(title, &presents), 0);
  EXPECT_GT(presents, 20);
}

TEST(PageScreen, AReelRedrawnReachesTheCanvasAsItsRectangle) {
  host::web::PageScreen page;
  bool spinning = false;
  int presents = 0, mismatches = 0;
  std::vector<ScreenRect> spin_changes;
  sim::SimOptions options;
  options.arguments = {"/u", "/s"};
  options.script.At(1100, [&] { spinning = true; });
  options.script.At(2900, [&] { spinning = false; });
  options.script.Key(1000, ' ');  // the reels start
  options.script.Key(3000, ' ');  // and stop
  options.script.Key(6000, 27);
  options.on_present = [&](const ScreenView& view) {
    // The browser asks for a frame between two presents, at a time of its own.
    const std::int64_t now = presents * 37;
    page.Show(view);
    const int height = page.Draw(now);
    const std::vector<std::uint8_t> whole = WholeRgba(view, now);
    ++presents;
    if (height * 640 * 4 != static_cast<int>(whole.size()) ||
        std::memcmp(page.rgba(), whole.data(), whole.size()) != 0)
      ++mismatches;
    if (spinning && view.mode == ScreenView::Mode::kGraphics)
      spin_changes.push_back(page.changed());
  };
  const sim::SimResult result = testing_support::RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_GT(presents, 10);
  EXPECT_EQ(mismatches, 0) << "the canvas must always show the machine's frame";
  // A reel is drawn as its panel and then its pips, and the machine presents
  // at each look at the mouse in between: every change lies in one reel, and
  // the changes of each reel make up its rectangle.
  ASSERT_GE(spin_changes.size(), 6u);
  ScreenRect drawn[4];
  for (const ScreenRect& r : spin_changes) {
    int reel = 0;
    for (int n = 1; n <= 3; ++n)
      if (base::Union(Reel(n), r) == Reel(n)) reel = n;
    ASSERT_NE(reel, 0) << "changed " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    drawn[reel] = base::Union(drawn[reel], r);
  }
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(drawn[n], Reel(n)) << "reel " << n;
}

}  // namespace
