// The text screens a terminal that cannot draw prints: each once, when it has
// settled, without the cells that keep changing.

#include "host/terminal/settled_screen.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using host::SettledScreen;

struct Screen {
  std::array<host::TextCell, host::kTextColumns * host::kTextRows> cells{};
  void Write(int row, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      cells[static_cast<std::size_t>(row * host::kTextColumns) + i].character =
          static_cast<std::uint8_t>(text[i]);
  }
  host::ScreenView View() const {
    host::ScreenView view;
    view.cells = cells.data();
    return view;
  }
};

TEST(SettledScreen, PrintsAScreenOnceWhenItHasSettledWithoutItsTurningPart) {
  SettledScreen settled;
  Screen screen;
  screen.Write(0, "Title");
  std::string printed;
  // A spinner in row 1 changes every 300 ms for three seconds.
  for (std::int64_t t = 0; t <= 3000; t += 50) {
    if (t % 300 == 0) screen.Write(1, std::string(1, "|/-\\"[t / 300 % 4]));
    settled.Show(screen.View(), t);
    const std::string lines = settled.TakeLines(t);
    if (!lines.empty()) {
      EXPECT_TRUE(printed.empty()) << "printed twice, at " << t;
      EXPECT_GE(t, SettledScreen::kSettleMs + SettledScreen::kQuietMs);
      printed = lines;
    }
  }
  EXPECT_EQ(printed, "Title\n") << "the spinner's cell is left blank";

  // The next screen replaces it and is printed in its turn.
  screen = Screen{};
  screen.Write(2, "Message");
  settled.Show(screen.View(), 3000);
  std::string next;
  for (std::int64_t t = 3000; t <= 5000 && next.empty(); t += 50) next = settled.TakeLines(t);
  EXPECT_EQ(next, "\n\nMessage\n");
}

// A wait that could last for ever ends in time for a settling screen, and
// only then.
TEST(SettledScreen, AsksToBeAskedAgainOnlyWhileSomethingSettles) {
  SettledScreen settled;
  EXPECT_EQ(settled.MsUntilDue(0), -1) << "nothing shown";
  Screen screen;
  screen.Write(0, "Message");
  settled.Show(screen.View(), 1000);
  std::string printed;
  for (std::int64_t t = 1000; printed.empty() && t < 5000;) {
    const int due = settled.MsUntilDue(t);
    ASSERT_GE(due, 0) << t;
    t += due;
    printed = settled.TakeLines(t);
  }
  EXPECT_EQ(printed, "Message\n");
  EXPECT_EQ(settled.MsUntilDue(1000 + SettledScreen::kSettleMs + 3 * SettledScreen::kQuietMs), -1);
}

TEST(SettledScreen, AScreenLeftBeforeItSettledIsNeverPrinted) {
  SettledScreen settled;
  Screen screen;
  screen.Write(0, "Quick");
  settled.Show(screen.View(), 0);
  EXPECT_EQ(settled.TakeLines(500), "");
  settled.Show(Screen{}.View(), 600);
  for (std::int64_t t = 600; t <= 5000; t += 100) EXPECT_EQ(settled.TakeLines(t), "") << t;
}

}  // namespace
