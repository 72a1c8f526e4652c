// Where the 4:3 picture goes in windows of any shape, and the default size.

#include "host/common/letterbox.hpp"

#include <gtest/gtest.h>

namespace {

using host::common::FitFourThree;
using host::common::kDefaultScaleMode;
using host::common::ParseScaleMode;
using host::common::PictureBox;
using host::common::Rect;
using host::common::ScaleMode;
using host::common::ScaleModeName;
using host::common::WholeScaleThatFits;

TEST(Letterbox, KeepsFourToThreeCentredWithBars) {
  struct Case {
    int width, height;
    Rect picture;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},        // exact: no bars
      {1280, 960, {0, 0, 1280, 960}},      //
      {1000, 600, {100, 0, 800, 600}},     // wide: bars left and right
      {1920, 1080, {240, 0, 1440, 1080}},  //
      {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
      {3840, 2160, {480, 0, 2880, 2160}},  // a 4K screen in fullscreen
      {1001, 750, {0, 0, 1000, 750}},      // an odd pixel over goes to the bar
      {641, 481, {0, 0, 641, 480}},        // 480 * 4 / 3 rounds down to 640
      {0, 480, {}},                        // a minimised window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const Rect r = FitFourThree(c.width, c.height);
    EXPECT_EQ(r, c.picture);
    EXPECT_LE(r.x + r.w, c.width);
    EXPECT_LE(r.y + r.h, c.height);
  }
}

TEST(Letterbox, DefaultScaleIsTheLargestWholeOneThatFits) {
  struct Case {
    int width, height, scale;
  };
  for (const Case c :
       {Case{1024, 720, 1}, Case{1400, 1052, 2}, Case{1920, 1032, 2}, Case{2560, 1392, 2},
        Case{3840, 2112, 4}, Case{1279, 2000, 1}, Case{320, 200, 1}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(WholeScaleThatFits(c.width, c.height), c.scale);
  }
}

// Sharp (the default) takes the largest 4:3 box; integer keeps every game
// pixel the same square (1080 lines give scale 2, not 2.25); fill takes all.
TEST(PictureBox, FollowsTheOneRuleInEveryMode) {
  struct Case {
    int width, height;
    Rect sharp, integer;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}, {320, 60, 1280, 960}},
      {1366, 768, {171, 0, 1024, 768}, {363, 144, 640, 480}},
      {1000, 700, {33, 0, 933, 700}, {180, 110, 640, 480}},
      {3840, 2160, {480, 0, 2880, 2160}, {640, 120, 2560, 1920}},
      {2560, 1440, {320, 0, 1920, 1440}, {320, 0, 1920, 1440}},
      {1400, 1100, {0, 25, 1400, 1050}, {60, 70, 1280, 960}},
      {641, 481, {0, 0, 641, 480}, {0, 0, 640, 480}},
      // Smaller than the game: the 4:3 box either way.
      {320, 240, {0, 0, 320, 240}, {0, 0, 320, 240}},
      {639, 2000, {0, 760, 639, 479}, {0, 760, 639, 479}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(PictureBox(c.width, c.height, ScaleMode::kSharp), c.sharp);
    EXPECT_EQ(PictureBox(c.width, c.height, ScaleMode::kInteger), c.integer);
    EXPECT_EQ(PictureBox(c.width, c.height, ScaleMode::kFill), (Rect{0, 0, c.width, c.height}));
  }
  for (const ScaleMode mode : {ScaleMode::kSharp, ScaleMode::kInteger, ScaleMode::kFill}) {
    EXPECT_EQ(PictureBox(0, 480, mode), Rect{});  // a minimised window
    EXPECT_EQ(PictureBox(640, -1, mode), Rect{});
  }
}

TEST(ScaleModeName, ReadsBackAndRefusesEverythingElse) {
  for (const ScaleMode mode : {ScaleMode::kSharp, ScaleMode::kInteger, ScaleMode::kFill})
    EXPECT_EQ(ParseScaleMode(ScaleModeName(mode)), mode);
  for (const char* bad : {"", "Sharp", "stretch", "sharp ", "fill\n", "integer\x1b"})
    EXPECT_EQ(ParseScaleMode(bad), std::nullopt) << bad;
  EXPECT_EQ(kDefaultScaleMode, ScaleMode::kSharp);
}

}  // namespace
