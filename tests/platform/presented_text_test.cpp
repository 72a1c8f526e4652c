// Which cells of a text screen the host is told changed since the last
// present: every cell whose character or colour differs, and the cells the
// cursor left and went to.

#include "platform/presented_text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using host::ScreenRect;

TEST(PresentedText, TellsTheCellsThatDifferAndTheCursorsCells) {
  struct Case {
    const char* what;
    std::function<void(std::vector<host::TextCell>&, host::ScreenView&)> change;
    ScreenRect told;
  };
  const std::vector<Case> cases = {
      {"nothing", [](auto&, auto&) {}, {}},
      {"a character", [](auto& c, auto&) { c[85].character = 'A'; }, {5, 1, 1, 1}},
      {"a colour only", [](auto& c, auto&) { c[85].attribute = 0x1E; }, {5, 1, 1, 1}},
      {"the blink bit only", [](auto& c, auto&) { c[85].attribute = 0x87; }, {5, 1, 1, 1}},
      {"two cells of two rows",
       [](auto& c, auto&) {
         c[2 * 80 + 70].character = 'x';
         c[10 * 80 + 4].attribute = 0x70;
       },
       {4, 2, 67, 9}},
      {"the cursor moves",
       [](auto&, auto& v) { v.cursor_column = 9, v.cursor_row = 3; },
       {0, 0, 10, 4}},
      {"the cursor hides", [](auto&, auto& v) { v.cursor_visible = false; }, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<host::TextCell> cells(80 * 25);
    host::ScreenView view;
    view.cells = cells.data();
    pc::PresentedText presented;
    EXPECT_EQ(presented.ChangeOf(view), (ScreenRect{0, 0, 80, 25})) << "none presented yet";
    presented.Presented(view);
    c.change(cells, view);
    EXPECT_EQ(presented.ChangeOf(view), c.told) << c.what;
    presented.Forget();
    EXPECT_EQ(presented.ChangeOf(view), (ScreenRect{0, 0, 80, 25})) << c.what;
  }
}

}  // namespace
