/*
 * Checks how the colour table is filled for each graphics driver number and what the player sees
 * when graphics cannot start. The table is a global that is read directly after a call or after a
 * whole simulated run. The runs are driven by a script of timed key presses and clicks, and the
 * failure cases then inspect the text screen that is left at the end.
 */
#include "startup/graphics_startup.hpp"

#include <gtest/gtest.h>

#include "startup/colour_schemes.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::logicalColour;
using testing_support::RunGame;

// Drivers 2 and 7 have rows of their own; the other eight share one in which each slot holds its
// own number, except slot 12, which holds 15.
TEST(ColourSchemes, EveryRowFillsTheSlots) {
  const std::array<std::int16_t, 16> identity_but_c12 = {0, 1, 2,  3,  4,  5,  6,  7,
                                                         8, 9, 10, 11, 15, 13, 14, 15};
  // The table is not reset between drivers, so drivers 3 and 8 also show that a row overwrites
  // everything the special row before it had set.
  for (std::int16_t driver = 1; driver <= 10; ++driver) {
    palominka::SelectColourScheme(driver);
    if (driver == 2)
      EXPECT_EQ(logicalColour,
                (std::array<std::int16_t, 16>{0, 1, 2, 3, 2, 2, 6, 7, 8, 11, 14, 1, 0, 0, 0, 0}));
    else if (driver == 7)
      EXPECT_EQ(logicalColour,
                (std::array<std::int16_t, 16>{0, 0, 0, 3, 0, 0, 0, 0, 0, 9, 10, 11, 15, 13, 0, 1}));
    else
      EXPECT_EQ(logicalColour, identity_but_c12) << "driver " << driver;
  }
}

// Slot 15 is enough to tell the rows apart: it is 15 in the common one, 1 for driver 7 and 0 for
// driver 2.
TEST(StartGraphics, LoadsTheDetectedDriversScheme) {
  struct Case {
    int driver;
    std::int16_t c15;
  };
  for (const Case& c : {Case{9, 15}, Case{7, 1}, Case{2, 0}}) {
    sim::SimOptions options;
    options.arguments = {"/u"};
    options.machine.display_driver = c.driver;
    // Esc, character 27, ends the run after one second.
    options.script.Key(1000, 27);
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(logicalColour[15], c.c15) << "driver " << c.driver;
  }
}

// Each case has a single cause: either there is no display, or there is one and registering the
// driver fails.
struct FailureCase {
  const char* name;
  bool display;
  bool registration_fails;
};

class GraphicsFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GraphicsFailure, ShowsTheMessageAndWaitsForAKey) {
  sim::SimOptions options;
  options.arguments = {"/u"};
  options.display = GetParam().display;
  options.machine.driver_registration_fails = GetParam().registration_fails;
  // Function key, arrows and both mouse buttons come first and must be ignored; the run has to
  // last until the x at 3000 ms.
  options.script.Press(1000, host::Key::kF4)
      .Press(1100, host::Key::kUp)
      .Press(1200, host::Key::kDown)
      .Click(1300)
      .Click(1400, host::kRightButton)
      .Key(3000, 'x');
  const sim::SimResult result = RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.end_ms, 3000) << "only the key may end the wait";
  EXPECT_EQ(result.TextRow(1).substr(0, 42), " Chyba pri inicializacii grafickej karty. ");
  EXPECT_EQ(result.Cell(1, 1).attribute, 0x0F);  // white on black
  // Column 40 stands for its row: the attribute there shows that the clearing reached it, although
  // the message covers row 1 alone.
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(result.Cell(40, row).attribute, 0x0F) << row;
  EXPECT_EQ(result.Cell(40, 25).attribute, 0x07) << "row 25 is outside the cleared window";
}

INSTANTIATE_TEST_SUITE_P(Causes, GraphicsFailure,
                         ::testing::Values(FailureCase{"no_display", false, false},
                                           FailureCase{"registration", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Unlike the x above, which leaves the message on the screen, Esc ends with row 1 blank and the
// banner on row 2.
TEST(StartGraphics, EscInTheFailureWaitEndsWithTheBanner) {
  sim::SimOptions options;
  options.arguments = {"/u"};
  options.display = false;
  options.script.Key(1000, 27);
  const sim::SimResult result = RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.TextRow(2).substr(0, 15), "Palominka v.3.1");
  EXPECT_EQ(result.TextRow(1).find_first_not_of(' '), std::string::npos);
}

}  // namespace
