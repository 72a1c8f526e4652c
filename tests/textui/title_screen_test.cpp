// The title screen, run from the program's entry on the simulated host.

#include "textui/title_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "platform/machine.hpp"
#include "startup/temp_dir.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::gameState;
using testing_support::RunGame;
using testing_support::TempDir;

// The toolkit's notice takes 500 ms and the frame opens in 35 steps of 30 ms;
// every pass of the bands then takes 14 steps of 20 ms.
constexpr std::int64_t kFirstPassStartMs = 500 + 35 * 30;
constexpr std::int64_t kPassMs = 14 * 20;
// Passes count from 1, so PassEndMs(0) is the start of the first pass, 1550 ms, and PassEndMs(1)
// is 1830. Tests place input just before or after these moments, because the screen takes input
// when a pass ends.
constexpr std::int64_t PassEndMs(int pass) {
  return kFirstPassStartMs + kPassMs * pass;
}

using Screen = std::vector<host::TextCell>;

// Copies the 2000 cells out, so the picture stays as it was when the machine moves on.
Screen Snapshot() {
  const host::TextCell* cells = pc::CurrentMachine().console.cells();
  return {cells, cells + 80 * 25};
}

// A run with no palom.dat beside the program, ended by ESC at the game's first
// wait should it get there.
struct TitleRun {
  // A test moves options into RunGame while dir stays here, so the directory that program_path
  // points into outlasts the run.
  TempDir dir;
  sim::SimOptions options;
  TitleRun() {
    // The game screen reads its logo from the program file: one must be there.
    std::filesystem::copy_file(testing_support::DefaultProgramPath(), dir.ProgramPath());
    options.program_path = dir.ProgramPath();
    // This lies past the last probe of WatchTitleEnd, at PassEndMs(60) + 1 = 18351 ms, so it
    // cannot cut that search short.
    options.script.Key(20000, 27);
  }
  // The end of the pass after which the graphics were on, or -1.
  std::int64_t* WatchTitleEnd() {
    // The probes capture this and the caller gets a pointer to the member, so the TitleRun must
    // stay in place until RunGame returns. They go into options.script, so call this before
    // options is moved away.
    title_end_ms = -1;
    for (int pass = 1; pass <= 60; ++pass)
      options.script.At(PassEndMs(pass) + 1, [this, pass] {
        // The test for a negative value keeps the first pass found when later probes see graphics
        // too.
        if (title_end_ms < 0 && pc::CurrentMachine().graphics_active)
          title_end_ms = PassEndMs(pass);
      });
    return &title_end_ms;
  }
  std::int64_t title_end_ms = -1;
};

// The ring after `steps` rotations to the left.
std::string Ring(int steps) {
  std::string ring = "\x03 PALOMINKA \x03";
  // The ring has 13 characters and repeats after 13 steps: Ring(14) equals Ring(1), the text with
  // its first character moved to the end.
  std::rotate(ring.begin(), ring.begin() + steps % 13, ring.end());
  return ring;
}

// The screen expected after the first pass, painted cell by cell.
struct Painter {
  Screen screen = Screen(80 * 25, host::TextCell{' ', 0x0F});
  // Column and row count from 1. Nothing is clipped: text running past column 80 would go on in
  // the next row.
  void Put(int column, int row, const std::string& text, std::uint8_t attribute) {
    for (char c : text)
      screen[static_cast<std::size_t>((row - 1) * 80 + column++ - 1)] = {
          static_cast<std::uint8_t>(c), attribute};
  }
};

Screen ExpectedAfterFirstPass(const std::vector<std::string>& names,
                              const std::vector<std::string>& thresholds) {
  constexpr std::uint8_t kYellow = 0x1E, kWhite = 0x1F, kGrey = 0x17, kGreen = 0x12;
  Painter p;
  // A later Put overwrites an earlier one, so the blanks come first, then the border, then the
  // texts. Columns 7 to 75 are 69 cells: two corners and 67 edge characters.
  for (int row = 1; row <= 24; ++row) p.Put(7, row, std::string(69, ' '), kYellow);
  p.Put(7, 1, "\xC9" + std::string(67, '\xCD') + "\xBB", kYellow);
  for (int row = 2; row <= 23; ++row) {
    p.Put(7, row, "\xBA", kYellow);
    p.Put(75, row, "\xBA", kYellow);
  }
  p.Put(7, 24, "\xC8" + std::string(67, '\xCD') + "\xBC", kYellow);
  p.Put(37, 1, " Palominka ", kYellow);
  p.Put(27, 4, " P A L O M I N K A  ver. 3.0", kWhite);
  for (int i = 0; i < 7; ++i) {
    p.Put(27, 6 + i, names[static_cast<std::size_t>(i)], kYellow);
    p.Put(52, 6 + i, thresholds[static_cast<std::size_t>(i)], kYellow);
  }
  p.Put(11, 14, "   Zdravim  Vas  pri  mojej verzii, ktora bola  vypracovana", kGrey);
  p.Put(11, 15, "   podla  znamej sutaznej hry, a  na vsetky  doteraz  zname", kGrey);
  p.Put(11, 16, "   graficke karty. Prajem Vam prijemnu zabavu bez namaceni.", kGrey);
  p.Put(11, 18, "   ovladanie: pokracuj (medzera, lave tlacitko mysi)", kGrey);
  p.Put(11, 19, "   ---------- koniec (ESC, prave tlacitko mysi) zvuk (F4)", kGrey);
  p.Put(11, 20, "              sipka hore,dole (rychlost hry)", kGrey);
  p.Put(11, 22, "   Adresa: projekt Palominka, \\PALOMINKA\\, port DOS hry pre PC", kYellow);
  p.Put(57, 23, "projekt Palominka", kGrey);
  // A pass has 14 steps, one rotation each. The left band shows rotations 1 to 7 in rows 6 to 12
  // and the right band 8 to 14, so the right band's last row looks like the left band's first.
  for (int i = 1; i <= 7; ++i) {
    p.Put(11, 5 + i, Ring(i), kGreen);
    p.Put(60, 5 + i, Ring(7 + i), kGreen);
  }
  return p.screen;
}

std::string Describe(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) {
    const host::TextCell& cell = screen[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
    text += static_cast<char>(cell.character);
  }
  return text;
}

// Text is compared by whole rows, so that a mismatch prints as a readable line, and attributes
// cell by cell. Both screens must hold 2000 cells.
void ExpectScreen(const Screen& actual, const Screen& expected) {
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(Describe(actual, row), Describe(expected, row)) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      const auto i = static_cast<std::size_t>((row - 1) * 80 + column - 1);
      EXPECT_EQ(actual[i].attribute, expected[i].attribute) << column << "," << row;
    }
  }
}

TEST(TitleScreen, CellsAfterTheFirstPass) {
  TitleRun run;
  Screen screen{};
  run.options.script.At(PassEndMs(1), [&] { screen = Snapshot(); });
  const sim::SimResult result = RunGame(std::move(run.options));
  EXPECT_EQ(result.exit_code, 0);
  ExpectScreen(screen,
               ExpectedAfterFirstPass(
                   {"Fen", "Zehlicka", "Radio", "Friteza", "Vysavac", "Hi-Fi veza", "Satelit"},
                   {"   0", "  50", " 100", " 500", "1000", "1500", "2000"}));
}

TEST(TitleScreen, ShowsTheLadderFromTheConfigurationFile) {
  TitleRun run;
  // Lines pair a name with a number, and the screen shows the number plus one: -7 gives -6 and
  // 9998 gives 9999. 99999 does not fit 16 bits and shows as 32767.
  run.dir.Write("palom.dat",
                "Auto\r\n-7\r\n\x1B[2J\x07\r\n9\r\nc\r\n99\r\nd\r\n999\r\ne\r\n9998\r\n"
                "f\r\n12345\r\ng\r\n99999\r\n");
  Screen screen{};
  run.options.script.At(PassEndMs(1), [&] { screen = Snapshot(); });
  RunGame(std::move(run.options));
  // Control bytes in a name are glyphs like any other byte.
  ExpectScreen(screen,
               ExpectedAfterFirstPass({"Auto", "\x1B[2J\x07", "c", "d", "e", "f", "g"},
                                      {"  -6", "  10", " 100", "1000", "9999", "12346", "32767"}));
}

TEST(TitleScreen, BandTonesRiseAndStopAfterEveryStep) {
  for (bool sound : {true, false}) {
    TitleRun run;
    if (!sound) run.options.arguments = {"/s"};
    std::int64_t* end_ms = run.WatchTitleEnd();
    // Five ms before the second check, so the run has exactly two passes of tones to compare.
    run.options.script.Key(PassEndMs(2) - 5, ' ');
    const sim::SimResult result = RunGame(std::move(run.options));
    EXPECT_EQ(*end_ms, PassEndMs(2)) << "sound " << sound;
    std::vector<sim::ToneEdge> expected;
    if (sound)
      for (int pass = 0; pass < 2; ++pass)
        for (int step = 0; step < 14; ++step) {
          const std::int64_t at = kFirstPassStartMs + kPassMs * pass + 20 * step;
          // Steps 0 to 6 rise from 100 to 700 Hz, and steps 7 to 13 from 300 to 2100 Hz. Each
          // tone's stop falls on the same ms as the next tone's start and must come before it in
          // the list.
          const int hz = step < 7 ? 100 * (step + 1) : 300 * (step - 6);
          expected.push_back({at, hz});
          expected.push_back({at + 20, 0});
        }
    EXPECT_EQ(result.tones, expected) << "sound " << sound;
  }
}

TEST(TitleScreen, EndsAtTheEndOfThePassWithTheInput) {
  struct Case {
    const char* input;
    void (*give)(sim::Script&);
    int pass;
  };
  // A key pressed while the frame opens waits for the first check. The click at 2210 ms falls in
  // pass 3. The right click must not end the screen, so the key at 3000 does: pass 5 ended at
  // 2950, hence pass 6.
  const Case cases[] = {
      {"key while the frame opens", [](sim::Script& s) { s.Key(700, 'x'); }, 1},
      {"Enter", [](sim::Script& s) { s.Key(PassEndMs(1) - 1, 13); }, 1},
      {"key just after a pass's check", [](sim::Script& s) { s.Key(PassEndMs(1) + 1, 'x'); }, 2},
      {"left click", [](sim::Script& s) { s.Click(PassEndMs(2) + 100); }, 3},
      {"right click does nothing here",
       [](sim::Script& s) { s.Click(PassEndMs(1) + 100, host::kRightButton).Key(3000, 'x'); }, 6},
  };
  for (const Case& c : cases) {
    TitleRun run;
    std::int64_t* end_ms = run.WatchTitleEnd();
    c.give(run.options.script);
    const sim::SimResult result = RunGame(std::move(run.options));
    EXPECT_EQ(*end_ms, PassEndMs(c.pass)) << c.input;
    EXPECT_EQ(result.exit_code, 0) << c.input;
  }
}

TEST(TitleScreen, F4UpAndDownAreHandledAndTheScreenGoesOn) {
  TitleRun run;
  std::int64_t* end_ms = run.WatchTitleEnd();
  // Both Downs fall in pass 3, so the second waits for the check of pass 4, and the space pressed
  // in pass 5 ends the screen there.
  run.options.script.Press(1600, host::Key::kF4)
      .Press(PassEndMs(1) + 50, host::Key::kUp)
      .Press(PassEndMs(2) + 50, host::Key::kDown)
      .Press(PassEndMs(2) + 60, host::Key::kDown)
      .Key(PassEndMs(4) + 10, ' ');
  const sim::SimResult result = RunGame(std::move(run.options));
  // One key is taken per pass: F4, Up, Down, Down, then the space.
  EXPECT_EQ(*end_ms, PassEndMs(5));
  EXPECT_FALSE(gameState.soundOn);
  EXPECT_EQ(gameState.spinDelayMs, 300 - 20 + 20 + 20);
  // F4 is taken at the end of pass 1, after its 14 steps with two edges each. The assertion also
  // guards back() below against an empty list.
  ASSERT_EQ(result.tones.size(), 28u) << "only the first pass is heard";
  EXPECT_EQ(result.tones.back(), (sim::ToneEdge{PassEndMs(1), 0}));
}

TEST(TitleScreen, EscEndsTheProgramWithTheBanner) {
  TitleRun run;
  run.options.script.Key(PassEndMs(1) + 100, 27);
  const sim::SimResult result = RunGame(std::move(run.options));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.end_ms, PassEndMs(2)) << "graphics are never started";
  EXPECT_EQ(result.TextRow(1), std::string(80, ' '));
  EXPECT_EQ(result.TextRow(2).substr(0, 15), "Palominka v.3.1");
  EXPECT_EQ(result.TextRow(2).substr(75), "95.  ");
  EXPECT_EQ(result.Cell(1, 2).attribute, 0x1E);
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(result.TextRow(row), std::string(80, ' ')) << row;
}

}  // namespace
