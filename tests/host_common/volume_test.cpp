// The speaker's volume as a peak level.

#include "host/common/volume.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace host::common;

TEST(Volume, GainRisesTwoDecibelsEveryFiveStepsFromSilence) {
  EXPECT_EQ(VolumeGain(0), 0.0);
  EXPECT_NEAR(VolumeGain(100), 0.6, 1e-12);
  EXPECT_NEAR(VolumeDbfs(100), -4.437, 0.001);
  // Full volume is 20 * log10(0.6) = -4.437 dB, and 12 dB less is thirty steps of 0.4 dB. As a
  // gain that is about 0.151, or some 4940 of 32767.
  EXPECT_NEAR(VolumeDbfs(kDefaultVolume), -16.437, 0.001);  // about today's 5000 of 32767
  EXPECT_TRUE(std::isinf(VolumeDbfs(0)));
  for (int v = 1; v < 100; ++v) {
    // Near the top the five steps are cut off at 100, so the expected rise shrinks with what is
    // left: from 98 it is 0.4 * 2 = 0.8 dB.
    EXPECT_NEAR(VolumeDbfs(v + 5 > 100 ? 100 : v + 5) - VolumeDbfs(v),
                v + 5 > 100 ? 0.4 * (100 - v) : 2.0, 1e-9);
  }
  EXPECT_EQ(VolumeGain(-3), 0.0);
  EXPECT_EQ(VolumeGain(250), VolumeGain(100));
}

TEST(Volume, ParsesOnlyPlainNumbersUpToAHundred) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Leading zeros are accepted, but a sign, a trailing space or a hex prefix refuses the whole
  // text.
  const Case cases[] = {{"0", 0},
                        {"70", 70},
                        {"100", 100},
                        {"007", 7},
                        {"101", std::nullopt},
                        {"", std::nullopt},
                        {"-1", std::nullopt},
                        {"+5", std::nullopt},
                        {"5 ", std::nullopt},
                        {"1000", std::nullopt},
                        {"0x10", std::nullopt},
                        {"\x1b[2J", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseVolume(c.text), c.value) << c.text;
}

}  // namespace
