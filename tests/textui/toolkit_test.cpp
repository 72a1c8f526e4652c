// The text-window toolkit on the simulated machine.

#include "textui/toolkit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.hpp"
#include "platform/pc.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::Blanks;
using palominka::PadOrCut;
using testing_support::RunOnMachine;

// Reaches the machine of the current run, so the tests call it inside a run and copy out what they
// compare afterwards.
pc::TextConsole& Console() {
  return pc::CurrentMachine().console;
}

TEST(Blanks, GivesUpTo80) {
  // Counts below zero give an empty string, and those above 80 stop at 80, up to the largest
  // 16-bit value.
  const std::pair<std::int16_t, std::size_t> cases[] = {{-5, 0},  {0, 0},   {1, 1},    {79, 79},
                                                        {80, 80}, {81, 80}, {200, 80}, {32767, 80}};
  for (const auto& [count, length] : cases) EXPECT_EQ(Blanks(count), std::string(length, ' '));
}

TEST(PadOrCut, FitsTheTextToTheWidth) {
  struct Case {
    std::string text;
    std::int16_t width;
    std::string expected;
  };
  // The result can miss the width in both directions: padding adds at most 80 blanks, so "ab" at
  // width 100 gives 82 characters, while a width of zero or less gives none.
  const Case cases[] = {
      {"Palominka v.3.1", 15, "Palominka v.3.1"},
      {"abc", 15, "abc" + std::string(12, ' ')},
      {"Palominka v.3.1 and more", 15, "Palominka v.3.1"},
      {"abc", 0, ""},
      {"abc", -3, ""},
      {"", 5, "     "},
      {"", 100, std::string(80, ' ')},  // the blanks run out at 80
      {"ab", 100, "ab" + std::string(80, ' ')},
      {std::string(255, 'x'), 72, std::string(72, 'x')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PadOrCut(c.text, c.width), c.expected) << '"' << c.text << "\" " << c.width;
}

TEST(SetColours, MinusOneLeavesAColour) {
  struct Case {
    std::int16_t background, foreground;
    std::uint8_t expected;
  };
  // The background is the high half of the attribute and the foreground the low half. From 1 and
  // 14, which make 0x1E, {0, -1} gives 0x0E and {-1, 15} gives 0x1F.
  const Case cases[] = {{0, -1, 0x0E}, {-1, -1, 0x1E}, {-1, 15, 0x1F}, {4, 2, 0x42}, {0, 15, 0x0F}};
  for (const Case& c : cases) {
    std::uint8_t attribute{};
    RunOnMachine([&] {
      pc::SetTextBackground(1);
      pc::SetTextColour(14);
      palominka::SetColours(c.background, c.foreground);
      // Read before ExitProgram and kept in a local, as the check runs after the machine has
      // finished.
      attribute = Console().attribute();
      pc::ExitProgram(0);
    });
    EXPECT_EQ(attribute, c.expected) << c.background << ", " << c.foreground;
  }
}

TEST(SetCursorVisible, TogglesBit5AndKeepsTheSize) {
  std::vector<std::pair<int, int>> shapes{};
  RunOnMachine([&] {
    pc::SetCursorShape(6, 7);
    for (bool visible : {false, false, true, true}) {
      palominka::SetCursorVisible(visible);
      std::uint8_t start = 0, end = 0;
      pc::ReadCursorShape(start, end);
      shapes.emplace_back(start, end);
    }
    pc::SetCursorShape(0x0B, 0x0C);
    palominka::SetCursorVisible(false);
    std::uint8_t start = 0, end = 0;
    pc::ReadCursorShape(start, end);
    shapes.emplace_back(start, end);
    pc::ExitProgram(0);
  });
  EXPECT_EQ(shapes,
            (std::vector<std::pair<int, int>>{{0x26, 7}, {0x26, 7}, {6, 7}, {6, 7}, {0x2B, 0x0C}}));
}

// ---- OpenFramedWindow ----

struct Window {
  // Corners count from 1 and are inclusive, so the full screen is (1,1,80,25).
  int x1, y1, x2, y2;
  bool operator==(const Window&) const = default;
};
// GoogleTest uses this to print a Window in a failed comparison.
std::ostream& operator<<(std::ostream& os, const Window& w) {
  return os << "(" << w.x1 << "," << w.y1 << "," << w.x2 << "," << w.y2 << ")";
}

Window CurrentWindow() {
  const pc::TextConsole& c = Console();
  return {c.window_x1(), c.window_y1(), c.window_x2(), c.window_y2()};
}

struct Opened {
  std::vector<Window> steps;  // the window shown during each 30 ms step
  std::int64_t end_ms;
  Window inside;
  std::vector<base::TextCell> cells;
  bool cursor_visible;
};

// Opens the frame on a machine whose screen is light grey on black, drawing in
// yellow on blue, and samples the text window in the middle of every step.
Opened Open(Window frame, std::string title, std::int16_t style) {
  Opened opened{};
  sim::SimOptions options;
  // Steps last 30 ms, so sample k falls in the middle of step k. No sample is added once the
  // program has exited, which makes steps.size() the number of steps. Frames needing more than 60
  // steps would outrun the samples.
  for (int k = 0; k < 60; ++k)
    options.script.At(30 * k + 15, [&] { opened.steps.push_back(CurrentWindow()); });
  RunOnMachine(
      [&] {
        // Must agree with the 30 ms spacing of the samples above.
        palominka::frameStepDelayMs = 30;
        // Cleared before the colours change, so cells outside the frame keep 0x07 and those the
        // frame clears stand out as 0x1E.
        pc::ClearWindow();
        palominka::SetColours(1, 14);
        palominka::OpenFramedWindow(
            static_cast<std::int16_t>(frame.x1), static_cast<std::int16_t>(frame.y1),
            static_cast<std::int16_t>(frame.x2), static_cast<std::int16_t>(frame.y2), title, style);
        // Everything below is copied while the program still runs, and the time is taken as soon
        // as the frame is complete.
        opened.end_ms = pc::CurrentMachine().ProgramTimeMs();
        opened.inside = CurrentWindow();
        opened.cells.assign(Console().cells(), Console().cells() + 80 * 25);
        opened.cursor_visible = Console().cursor_visible();
        pc::ExitProgram(0);
      },
      options);
  return opened;
}

const base::TextCell& CellAt(const Opened& o, int column, int row) {
  return o.cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
}

TEST(OpenFramedWindow, AnimationStagesByShape) {
  struct Case {
    const char* shape;
    Window frame;
    std::vector<Window> steps;
  };
  // Here hw and hh are half the width and height, rounded down: (x2 - x1) div 2 and (y2 - y1) div
  // 2. The bar grows for |hw - hh| steps, then both ways for the smaller half plus one, so a frame
  // takes the larger half plus one. For "wide" that is 3 + 2 = 5. Growth both ways starts at zero,
  // which is why the bar's last rectangle appears twice.
  const Case cases[] = {
      // hw 4 > hh 1: a bar on the centre row, then both ways; the last row
      // (odd height) is left to the final clear.
      {"wide",
       {1, 1, 9, 4},
       {{4, 2, 6, 2}, {3, 2, 7, 2}, {2, 2, 8, 2}, {2, 2, 8, 2}, {1, 1, 9, 3}}},
      // hw 1 < hh 3: a bar in the centre column, then both ways.
      {"tall",
       {10, 5, 13, 12},
       {{11, 7, 11, 9}, {11, 6, 11, 10}, {11, 6, 11, 10}, {10, 5, 12, 11}}},
      // hw = hh = 3: from the centre cell.
      {"square",
       {20, 5, 26, 11},
       {{23, 8, 23, 8}, {22, 7, 24, 9}, {21, 6, 25, 10}, {20, 5, 26, 11}}},
      {"one row high", {30, 20, 35, 21}, {{31, 20, 33, 20}, {30, 20, 34, 20}, {30, 20, 34, 20}}},
  };
  for (const Case& c : cases) {
    const Opened o = Open(c.frame, "", 1);
    EXPECT_EQ(o.steps, c.steps) << c.shape;
    // The last step's pause is included, and nothing after it takes time.
    EXPECT_EQ(o.end_ms, 30 * static_cast<std::int64_t>(c.steps.size())) << c.shape;
    // A frame with no inside leaves the whole screen as the window: the
    // console refuses the reversed rectangle.
    const Window inside = c.frame.y2 - c.frame.y1 >= 2 ? Window{c.frame.x1 + 1, c.frame.y1 + 1,
                                                                c.frame.x2 - 1, c.frame.y2 - 1}
                                                       : Window{1, 1, 80, 25};
    EXPECT_EQ(o.inside, inside) << c.shape;
    EXPECT_FALSE(o.cursor_visible) << c.shape;
    // The whole rectangle is cleared in the drawing colours, nothing outside it.
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        // Takes in the last row or column that the animation leaves out, so this fails if the
        // final clear is missing.
        const bool in_frame =
            column >= c.frame.x1 && column <= c.frame.x2 && row >= c.frame.y1 && row <= c.frame.y2;
        EXPECT_EQ(CellAt(o, column, row).attribute, in_frame ? 0x1E : 0x07)
            << c.shape << " " << column << "," << row;
      }
  }
}

TEST(OpenFramedWindow, TitleScreensFrameTakes35Steps) {
  // hw = 34 and hh = 11 around the centre (41, 12). The bar takes 23 steps, up to 18..64, and the
  // growth both ways 12 more, starting with that same bar at step 23. The last step reaches row
  // 23, and row 24 comes with the final clear.
  const Opened o = Open({7, 1, 75, 24}, "Palominka", 1);
  ASSERT_EQ(o.steps.size(), 35u);
  EXPECT_EQ(o.steps[0], (Window{40, 12, 42, 12}));
  EXPECT_EQ(o.steps[22], (Window{18, 12, 64, 12}));
  EXPECT_EQ(o.steps[23], (Window{18, 12, 64, 12}));
  EXPECT_EQ(o.steps[24], (Window{17, 11, 65, 13}));
  EXPECT_EQ(o.steps[34], (Window{7, 1, 75, 23}));
  EXPECT_EQ(o.end_ms, 1050);
  EXPECT_EQ(o.inside, (Window{8, 2, 74, 23}));
  std::string top;
  // One cell more on each side than the title and its blanks, to show that the edge resumes right
  // beside them.
  for (int column = 36; column <= 48; ++column)
    top += static_cast<char>(CellAt(o, column, 1).character);
  EXPECT_EQ(top, "\xCD Palominka \xCD");
}

TEST(OpenFramedWindow, DrawsEachStylesFrame) {
  struct Case {
    std::int16_t style;
    // The cases below follow this order: horizontal edge, top right corner, vertical edge, bottom
    // right, bottom left, top left.
    std::uint8_t h, tr, v, br, bl, tl;
  };
  // Styles share edge characters, 1 and 3 the horizontal and 1 and 2 the vertical, but no corner
  // occurs twice. Checking both edges and corners therefore tells a style from the others.
  const Case cases[] = {{1, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8, 0xC9},
                        {2, 0xC4, 0xB7, 0xBA, 0xBD, 0xD3, 0xD6},
                        {3, 0xCD, 0xB8, 0xB3, 0xBE, 0xD4, 0xD5},
                        {4, 0xC4, 0xBF, 0xB3, 0xD9, 0xC0, 0xDA}};
  for (const Case& c : cases) {
    const Opened o = Open({3, 2, 12, 6}, "", c.style);
    auto at = [&](int column, int row) { return CellAt(o, column, row).character; };
    EXPECT_EQ(at(3, 2), c.tl) << c.style;
    EXPECT_EQ(at(12, 2), c.tr) << c.style;
    EXPECT_EQ(at(12, 6), c.br) << c.style;
    EXPECT_EQ(at(3, 6), c.bl) << c.style;
    for (int column = 4; column <= 11; ++column) {
      EXPECT_EQ(at(column, 2), c.h) << c.style << " top " << column;
      EXPECT_EQ(at(column, 6), c.h) << c.style << " bottom " << column;
    }
    for (int row = 3; row <= 5; ++row) {
      EXPECT_EQ(at(3, row), c.v) << c.style << " left " << row;
      EXPECT_EQ(at(12, row), c.v) << c.style << " right " << row;
      for (int column = 4; column <= 11; ++column) EXPECT_EQ(at(column, row), ' ');
    }
  }
}

TEST(OpenFramedWindow, TitleSitsBetweenTwoBlanksOnTheTopEdge) {
  struct Case {
    std::string title;
    int first_column;  // of the blank before the title
  };
  // Frame (7, 1, 75, 24): hw = 34, so a title of n characters starts its blank at 41 - n div 2.
  const Case cases[] = {{"Palominka", 37}, {"ab", 40}, {"abc", 40}, {"x", 41}};
  // Halving rounds down, so "ab" and "abc" both start at 40, while "x" starts at 41.
  for (const Case& c : cases) {
    const Opened o = Open({7, 1, 75, 24}, c.title, 1);
    std::string top;
    for (int column = 1; column <= 80; ++column)
      top += static_cast<char>(CellAt(o, column, 1).character);
    std::string expected =
        std::string(6, ' ') + "\xC9" + std::string(67, '\xCD') + "\xBB" + std::string(5, ' ');
    // Replaces as many characters as it inserts, the title and two blanks, so the expected row
    // stays 80 long.
    expected.replace(static_cast<std::size_t>(c.first_column - 1), c.title.size() + 2,
                     " " + c.title + " ");
    EXPECT_EQ(top, expected) << c.title;
  }
  // No title: the edge is unbroken.
  const Opened o = Open({7, 1, 75, 24}, "", 1);
  for (int column = 8; column <= 74; ++column) EXPECT_EQ(CellAt(o, column, 1).character, 0xCD);
}

// ---- ToolkitStartup ----

// Started where no one reads the terminal, the program's window is its DOS
// screen from the first line on: the notice stands in it during its pause.
TEST(ToolkitStartup, NoticeStandsOnTheTextScreenWhenLineOutputIsUnseen) {
  std::vector<std::string> rows_during_pause{};
  bool shown_during_pause{};
  sim::SimOptions options;
  options.line_output_seen = false;
  options.arguments = {"/u"};
  // Halfway through the 500 ms notice. The rows are copied here because by the end of the run the
  // closing banner stands in row 2.
  options.script.At(250, [&] {
    const pc::Machine& machine = pc::CurrentMachine();
    // A clear dirty flag means that what was written has already been presented.
    shown_during_pause = machine.text_full_screen && !machine.console.dirty;
    for (int row = 1; row <= 4; ++row) {
      std::string text;
      for (int column = 1; column <= 80; ++column)
        text += static_cast<char>(machine.console.cells()[(row - 1) * 80 + column - 1].character);
      rows_during_pause.push_back(text);
    }
  });
  options.script.Key(1000, 27);
  const sim::SimResult result = testing_support::RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.line_output, "") << "nothing is written as lines";
  EXPECT_TRUE(shown_during_pause) << "the notice must be presented before its pause";
  // Stops the test before the indexing below if the callback did not run.
  ASSERT_EQ(rows_during_pause.size(), 4u);
  EXPECT_EQ(rows_during_pause[0], std::string(80, ' '));
  EXPECT_EQ(rows_during_pause[1].substr(0, 46), " Tento program pouziva textovy modul TEXTUI pr");
  EXPECT_EQ(rows_during_pause[2].substr(0, 22), " Domov modulu TEXTUI: ");
  EXPECT_EQ(rows_during_pause[3], std::string(80, ' '));
  EXPECT_EQ(result.TextRow(2).substr(0, 15), "Palominka v.3.1");
}

// ---- ShowClosingBanner ----

TEST(ShowClosingBanner, PrintsOneYellowOnBlueLineInRowTwo) {
  struct Case {
    std::string title;
    std::string shown_title;
  };
  const Case cases[] = {{"Palominka v.3.1", "Palominka v.3.1"},
                        {"abc", "abc            "},
                        {"Palominka v.3.1 extra", "Palominka v.3.1"}};
  for (const Case& c : cases) {
    int cursor_column{}, cursor_row{};
    const sim::SimResult result = RunOnMachine([&] {
      // Colours unlike the banner's own, so the attributes checked below can't be left over from
      // before the call.
      pc::SetTextBackground(4);
      pc::SetTextColour(2);
      pc::WriteText("something that was on the screen", true);
      pc::SetTextWindow(1, 1, 80, 25);
      palominka::ShowClosingBanner(c.title, "95");
      cursor_column = Console().cursor_column();
      cursor_row = Console().cursor_row();
      pc::ExitProgram(0);
    });
    EXPECT_EQ(result.TextRow(1), std::string(80, ' '));
    const std::string row = result.TextRow(2);
    EXPECT_EQ(row.substr(0, 15), c.shown_title);
    // The row is laid out as 15 columns of title, 60 of notice and 5 for the year with its full
    // stop.
    const std::string notice = row.substr(15, 60);
    EXPECT_EQ(notice.front(), ' ');
    EXPECT_EQ(notice.back(), ' ');
    EXPECT_NE(notice.find("Palominka"), std::string::npos);
    EXPECT_EQ(row.substr(75), "95.  ");
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(result.Cell(column, 1).attribute, 0x02) << column;  // cleared black, green kept
      // The banner writes 15 + 60 + 3 = 78 characters, so columns 79 and 80 keep the attribute of
      // the cleared screen.
      EXPECT_EQ(result.Cell(column, 2).attribute, column <= 78 ? 0x1E : 0x02) << column;
    }
    // The cursor ends at the start of the row below the banner.
    EXPECT_EQ(cursor_column, 1);
    EXPECT_EQ(cursor_row, 3);
  }
}

}  // namespace
