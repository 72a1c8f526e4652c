// The player's guide (docs/guide.md) against the code: every key and option in
// its tables does what the guide says, the program's help names no option the
// guide lacks, and its scoring examples, prize ladder and palom.dat traps are
// what the game does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay_run.hpp"
#include "game/game_state.hpp"
#include "game/scoring.hpp"
#include "host/common/window_state.hpp"
#include "host/sdl/sdl_keys.hpp"
#include "platform/machine.hpp"
#include "startup/parse_number.hpp"
#include "startup/temp_dir.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::gameState;
using palominka::PrizeLadder;
using testing_support::TempDir;

std::string Guide() {
  // If the guide cannot be opened, the text stays empty. Section then finds no heading and
  // TableRows no rows, and the tests fail on their row counts instead of passing with nothing
  // checked.
  std::ifstream in(PALOMINKA_GUIDE);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text of the section under `heading` ("## ..."), up to the next one.
std::string Section(const std::string& heading) {
  const std::string guide = Guide();
  // The line breaks on both sides make the heading match a whole line, so a longer heading that
  // begins with the same words is not taken for it.
  const std::size_t start = guide.find("\n" + heading + "\n");
  if (start == std::string::npos) return {};
  // Starts one character further on, since the heading found above itself begins with a line break
  // and "## " and would otherwise end its own section. The last section has no next heading and
  // runs to the end of the text.
  const std::size_t end = guide.find("\n## ", start + 1);
  return guide.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The cells of the table rows of `text`, header and rule left out.
std::vector<std::vector<std::string>> TableRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  // True until the rule under a table's header has been seen, so rows count as data only after "|
  // ---".
  bool header = true;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| ", 0) != 0) {
      // A line outside a table ends it, which makes the first row of the next table in the same
      // section a header again.
      header = true;
      continue;
    }
    // The header row leaves the flag true and is skipped; the rule row sets it to false and is
    // skipped too; the row after that falls through to the cells.
    if (header || line.rfind("| ---", 0) == 0) {
      header = line.rfind("| ---", 0) != 0;
      continue;
    }
    std::vector<std::string> cells;
    // Dropping the first "| " keeps an empty cell from appearing in front. For "| a | b |" the
    // pieces are "a " and " b ", trimmed to two cells: getline yields nothing after the closing
    // bar. A cell left empty between two bars is kept, so the column numbers hold.
    std::istringstream parts(line.substr(2));
    for (std::string cell; std::getline(parts, cell, '|');) {
      while (!cell.empty() && cell.back() == ' ') cell.pop_back();
      while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
      cells.push_back(cell);
    }
    rows.push_back(cells);
  }
  return rows;
}

// The names in a first cell: "Alt+Enter, F11" is two.
std::vector<std::string> Names(const std::string& cell) {
  std::vector<std::string> names;
  std::size_t at = 0;
  for (std::size_t comma; (comma = cell.find(", ", at)) != std::string::npos; at = comma + 2)
    names.push_back(cell.substr(at, comma - at));
  // The last name has no comma after it. A cell without a comma comes out whole, as one name.
  names.push_back(cell.substr(at));
  return names;
}

// A game with /u (and `arguments`): the first wait from about 600 ms.
sim::SimOptions Game(std::vector<std::string> arguments = {}) {
  sim::SimOptions options;
  options.arguments = {"/u"};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  // A game that no key ends is cut off here, and EndedWithBanner then sees timed_out.
  options.time_limit_ms = 60000;
  return options;
}

// Tells whether a reel was drawn later than after_ms: DrawReel's tick opens with 600 Hz. A tick at
// exactly after_ms does not count.
bool Ticked(const sim::SimResult& result, std::int64_t after_ms) {
  for (const std::int64_t at : testing_support::ToneStarts(result.tones, 600))
    if (at > after_ms) return true;
  return false;
}

// A proper end has four signs: exit code 0, no time limit reached, an end no later than by_ms, and
// the banner at the start of text row 2. A game still waiting for a key fails on the time.
bool EndedWithBanner(const sim::SimResult& result, std::int64_t by_ms) {
  return result.exit_code == 0 && !result.timed_out && result.end_ms <= by_ms &&
         result.TextRow(2).rfind("Palominka v.3.1", 0) == 0;
}

// Starts the reels at 1000 ms, sends `input` at 2000 ms while they spin, ESC
// at 3000 ms.
template <typename Input>
void WhileSpinning(Input input) {
  sim::SimOptions options = Game();
  options.script.Key(1000, ' ');
  input(options.script, 2000);
  options.script.Key(3000, 27);
  // gameState is global and keeps its values after the run, so the callers read the sound and
  // delay settings once the game is over.
  testing_support::RunGame(std::move(options));
}

bool Starts(std::function<void(sim::Script&, std::int64_t)> input) {
  sim::SimOptions options = Game();
  input(options.script, 1000);
  // ESC ends the game whether or not the input started the reels, so an input without effect gives
  // false rather than a run up to the time limit.
  options.script.Key(2500, 27);
  return Ticked(testing_support::RunGame(std::move(options)), 1000);
}

bool Quits(std::function<void(sim::Script&, std::int64_t)> input) {
  sim::SimOptions options = Game();
  input(options.script, 1000);
  // The input comes at 1000 ms, which leaves the game 100 ms to end; an input that starts the
  // reels instead goes past that.
  return EndedWithBanner(testing_support::RunGame(std::move(options)), 1100);
}

// These keys act on the window and not on the game, so the host's key mapping is asked directly
// and no game is run.
bool WindowKey(SDL_Keycode key, Uint16 modifiers, host::sdl::KeyDown::Action action) {
  return host::sdl::MapKeyDown(key, modifiers).action == action;
}

using Action = host::sdl::KeyDown::Action;

TEST(Guide, EveryKeyDoesWhatItSays) {
  // The keys of the map are the names exactly as the guide writes them, so renaming a key in the
  // guide's table means renaming it here. Each check runs its own game or asks the key mapping, so
  // their order does not matter.
  const std::map<std::string, std::function<bool()>> checks = {
      {"Space", [] { return Starts([](sim::Script& s, std::int64_t t) { s.Key(t, ' '); }); }},
      {"Enter", [] { return Starts([](sim::Script& s, std::int64_t t) { s.Key(t, 13); }); }},
      {"any other key",
       [] { return Starts([](sim::Script& s, std::int64_t t) { s.Key(t, 'x'); }); }},
      {"left mouse button",
       [] { return Starts([](sim::Script& s, std::int64_t t) { s.Click(t); }); }},
      {"ESC", [] { return Quits([](sim::Script& s, std::int64_t t) { s.Key(t, 27); }); }},
      {"right mouse button",
       [] {
         return Quits([](sim::Script& s, std::int64_t t) { s.Click(t, host::kRightButton); });
       }},
      {"N",
       [] {
         // /b0: one stop at a score of 0, then the prompt.
         sim::SimOptions options = Game({"/b0"});
         // The first space starts the reels and the second stops them. The score is then 0
         // whatever the faces, which ends the game, and the N at 4000 ms answers the prompt; by
         // then the longest sound in question, 450 ms for three different faces, or the fanfare,
         // must not matter to the answer.
         options.script.Key(1000, ' ').Key(2000, ' ').Key(4000, 'N');
         return EndedWithBanner(testing_support::RunGame(std::move(options)), 4100);
       }},
      {"F4",
       [] {
         WhileSpinning([](sim::Script& s, std::int64_t t) { s.Press(t, host::Key::kF4); });
         return !gameState.soundOn;
       }},
      {"Up",
       [] {
         WhileSpinning([](sim::Script& s, std::int64_t t) { s.Press(t, host::Key::kUp); });
         // One press takes 20 ms off the delay of 300 that a game without palom.dat starts with;
         // Down adds the same 20.
         return gameState.spinDelayMs == 280;
       }},
      {"Down",
       [] {
         WhileSpinning([](sim::Script& s, std::int64_t t) { s.Press(t, host::Key::kDown); });
         return gameState.spinDelayMs == 320;
       }},
      {">",
       [] {
         WhileSpinning([](sim::Script& s, std::int64_t t) { s.Key(t, '>'); });
         // On the PC, F4, Up and Down arrive as a zero byte followed by 62, 72 and 80, which are
         // also the codes of '>', 'H' and 'P'. The plain characters have the same effects here as
         // the three keys.
         return !gameState.soundOn;
       }},
      {"H",
       [] {
         WhileSpinning([](sim::Script& s, std::int64_t t) { s.Key(t, 'H'); });
         return gameState.spinDelayMs == 280;
       }},
      {"P",
       [] {
         WhileSpinning([](sim::Script& s, std::int64_t t) { s.Key(t, 'P'); });
         return gameState.spinDelayMs == 320;
       }},
      {"closing the window",
       [] { return Quits([](sim::Script& s, std::int64_t t) { s.Quit(t); }); }},
      {"Ctrl+C",
       [] {
         return Quits([](sim::Script& s, std::int64_t t) {
           s.Press(t, host::Key::kC, host::modifier::kCtrl);
         });
       }},
      {"Ctrl+Break",
       [] {
         return Quits([](sim::Script& s, std::int64_t t) {
           s.Press(t, host::Key::kPause, host::modifier::kCtrl);
         });
       }},
      {"Alt+Enter", [] { return WindowKey(SDLK_RETURN, KMOD_LALT, Action::kToggleFullscreen); }},
      {"F11", [] { return WindowKey(SDLK_F11, KMOD_NONE, Action::kToggleFullscreen); }},
      {"F12", [] { return WindowKey(SDLK_F12, KMOD_NONE, Action::kScreenshot); }},
      {"Print Screen", [] { return WindowKey(SDLK_PRINTSCREEN, KMOD_NONE, Action::kScreenshot); }},
  };
  const auto rows = TableRows(Section("## Keys and mouse"));
  // Without this a renamed heading or a changed table layout would leave no rows, and the loop
  // below would pass without running a single check.
  ASSERT_GE(rows.size(), 10u);
  for (const auto& row : rows)
    for (const std::string& name : Names(row[0])) {
      SCOPED_TRACE(name);
      const auto check = checks.find(name);
      // An assertion, since check->second below must not be reached with the end iterator.
      ASSERT_NE(check, checks.end()) << "the guide names a key this test does not know";
      EXPECT_TRUE(check->second()) << row[2];
    }
}

// The two spellings give different texts: /h leaves out the window's options, while --help and -h
// list them. The last comparison demands that --fullscreen is present exactly when it is expected.
bool ShowsHelp(const char* option, bool with_window_options) {
  sim::SimOptions options;
  options.arguments = {option};
  const sim::SimResult result = testing_support::RunGame(std::move(options));
  return result.exit_code == 0 && result.line_output.find("Parametre:") != std::string::npos &&
         (result.line_output.find(" --fullscreen ") != std::string::npos) == with_window_options;
}

// A window's option: what the native host takes from it, and a game that
// plays on with it, since the program ignores it.
bool WindowOption(const char* option,
                  const std::function<bool(const host::common::WindowState&)>& does) {
  // Starts from a default window state, so `does` sees the defaults with just this option applied.
  const host::common::WindowState state =
      host::common::WithStartOptions({}, host::common::ParseStartOptions({option}));
  sim::SimOptions options = Game({option});
  options.script.Key(1000, 27);
  // Both halves have to hold: the host takes the option, and the program, given the same argument,
  // still reaches its first wait and ends on ESC.
  return does(state) && EndedWithBanner(testing_support::RunGame(std::move(options)), 1100);
}

TEST(Guide, EveryOptionDoesWhatItSaysAndTheHelpNamesNoOther) {
  const std::map<std::string, std::function<bool()>> checks = {
      {"/h", [] { return ShowsHelp("/h", false); }},
      {"--help", [] { return ShowsHelp("--help", true); }},
      {"-h", [] { return ShowsHelp("-h", true); }},
      {"--fullscreen",
       [] { return WindowOption("--fullscreen", [](auto& s) { return s.fullscreen; }); }},
      {"--window",
       [] {
         // A default state is not fullscreen, so --window would prove nothing there. It is applied
         // to a fullscreen state first, where it has to switch something off.
         host::common::WindowState full;
         full.fullscreen = true;
         return !host::common::WithStartOptions(full, host::common::ParseStartOptions({"--window"}))
                     .fullscreen &&
                WindowOption("--window", [](auto& s) { return !s.fullscreen; });
       }},
      {"--scale=sharp",
       [] {
         return WindowOption("--scale=sharp",
                             [](auto& s) { return s.scale == host::common::ScaleMode::kSharp; });
       }},
      {"--scale=integer",
       [] {
         return WindowOption("--scale=integer",
                             [](auto& s) { return s.scale == host::common::ScaleMode::kInteger; });
       }},
      {"--scale=fill",
       [] {
         return WindowOption("--scale=fill",
                             [](auto& s) { return s.scale == host::common::ScaleMode::kFill; });
       }},
      {"--volume=70",
       [] {
         // 70 is also the default, so the state alone could not show that the option was read.
         // Parsing 0 as well shows that the number counts, and that 0 is kept as a value of its
         // own.
         return host::common::kDefaultVolume == 70 &&
                WindowOption("--volume=70", [](auto& s) { return s.volume == 70; }) &&
                host::common::ParseStartOptions({"--volume=0"}).volume == 0;
       }},
      {"--version",
       [] {
         sim::SimOptions options;
         options.arguments = {"--version"};
         const sim::SimResult result = testing_support::RunGame(std::move(options));
         return result.exit_code == 0 && result.line_output == "Palominka 3.1\n";
       }},
      {"/u",
       [] {
         bool graphics = false;
         sim::SimOptions options = Game();
         // Looked at while the game is in its first wait, before ESC at 800 ms ends it and the
         // screen goes back to text.
         options.script.At(700, [&] { graphics = pc::CurrentMachine().showing_graphics; });
         options.script.Key(800, 27);
         testing_support::RunGame(std::move(options));
         return graphics;
       }},
      {"/s",
       [] {
         sim::SimOptions options = Game({"/s"});
         // The reels spin for a second and stop, so ticks and the sound of the stop would both
         // have left tone edges if /s did not hold.
         options.script.Key(1000, ' ').Key(2000, ' ').Key(3000, 27);
         return testing_support::RunGame(std::move(options)).tones.empty();
       }},
      {"/b20",
       [] {
         sim::SimOptions options = Game({"/b20"});
         options.script.Key(1000, 27);
         testing_support::RunGame(std::move(options));
         return gameState.score == 20 && gameState.attemptsLeft == 20;
       }},
      {"/d",
       [] {
         TempDir dir;
         sim::SimOptions options;
         // /d writes palom.dat next to the program path, so the path points into a directory of
         // this check's own.
         options.program_path = dir.ProgramPath();
         options.arguments = {"/d"};
         const sim::SimResult result = testing_support::RunGame(std::move(options));
         return result.exit_code == 0 &&
                dir.Read("palom.dat").find("POK=12\r\n") != std::string::npos;
       }},
  };
  std::vector<std::string> in_guide;
  for (const auto& row : TableRows(Section("## Options")))
    for (const std::string& name : Names(row[0])) {
      SCOPED_TRACE(name);
      // Collected for the second half of the test, which goes the other way: from the program's
      // help back to the guide.
      in_guide.push_back(name);
      const auto check = checks.find(name);
      ASSERT_NE(check, checks.end()) << "the guide names an option this test does not know";
      EXPECT_TRUE(check->second()) << row[1];
    }
  sim::SimOptions help;
  help.arguments = {"--help"};
  std::istringstream lines(testing_support::RunGame(std::move(help)).line_output);
  for (std::string line; std::getline(lines, line);) {
    // Matches an indented help line such as "  /s   - ...": the option is the first word, it
    // begins with "/" or "--", and a dash between spaces follows. Group 1 is the whole option; -h,
    // with its single dash, is not matched.
    static const std::regex kOption(R"(^ +((/|--)\S+) +- )");
    std::smatch option;
    if (std::regex_search(line, option, kOption)) {
      // The spellings are compared as they stand, so an example value in the help, such as the 20
      // of /b20, has to be the same in the guide.
      EXPECT_NE(std::find(in_guide.begin(), in_guide.end(), option[1].str()), in_guide.end())
          << "the help names " << option[1] << ", the guide does not";
    }
  }
}

// The recording options in the guide are the ones the program takes, each
// with what the guide says goes after it.
TEST(Guide, TheRecordingOptionsAreTheProgramsOwn) {
  TempDir dir;
  // --replay reads the file while the options are taken, so a small but complete recording has to
  // exist: the heading, the program's version, the facts and an end event at 0.
  dir.Write("game.rec", "palominka-recording 1\nprogram \"3.1\"\nfacts\n0 end 0\n");
  const std::string rec = dir.File("game.rec");
  const std::map<std::string, std::function<bool(const std::string&)>> checks = {
      {"--record",
       [&](const std::string& with) {
         std::vector<std::string> arguments = {with, "out.rec", "/u"};
         app::ReplayCommand command;
         // The option and its file name are taken out of the arguments and /u stays for the game.
         // Each accepted command line here is expected to give a negative result.
         return app::TakeReplayOptions(arguments, command) < 0 &&
                command.record_path == "out.rec" && arguments == std::vector<std::string>{"/u"};
       }},
      {"--replay",
       [&](const std::string& with) {
         std::vector<std::string> arguments = {with, rec};
         app::ReplayCommand command;
         return app::TakeReplayOptions(arguments, command) < 0 && command.recording &&
                arguments.empty();
       }},
      {"--fast",
       [&](const std::string& with) {
         std::vector<std::string> arguments = {"--replay", rec, with};
         app::ReplayCommand command;
         return app::TakeReplayOptions(arguments, command) < 0 && command.fast;
       }},
      {"--export",
       [&](const std::string& with) {
         // --export is given together with --replay, as is --fast above, and takes the word after
         // it as its directory.
         std::vector<std::string> arguments = {"--replay", rec, with, dir.File("out")};
         app::ReplayCommand command;
         return app::TakeReplayOptions(arguments, command) < 0 &&
                command.export_dir == dir.File("out");
       }},
  };
  std::size_t seen = 0;
  for (const auto& row : TableRows(Section("## Recording and replaying a game"))) {
    // Cuts a cell at its first space, so an option followed by a placeholder for its value gives
    // the option alone. Without a space, find returns npos and the whole cell is used.
    const std::string name = row[0].substr(0, row[0].find(' '));
    SCOPED_TRACE(name);
    const auto check = checks.find(name);
    ASSERT_NE(check, checks.end()) << "the guide names an option this test does not know";
    EXPECT_TRUE(check->second(name)) << row[1];
    ++seen;
  }
  // Rows with unknown names have already failed above, so an equal count means that the guide has
  // a row for each entry of the map, provided no option is listed twice.
  EXPECT_EQ(seen, checks.size()) << "the guide leaves out a recording option";
}

palominka::StopOutcome Outcome(const std::string& faces) {
  if (faces == "three equal") return palominka::StopOutcome::kTriple;
  if (faces == "two equal") return palominka::StopOutcome::kPair;
  // Another wording in the guide fails here but still has to return something. ASSERT_EQ could not
  // be used, as it needs a function that returns nothing.
  EXPECT_EQ(faces, "three different");
  return palominka::StopOutcome::kAllDifferent;
}

TEST(Guide, ScoringExamplesAndTheLadderAreTheGame) {
  const std::string scoring = Section("## Scoring");
  int examples = 0;
  // One more than the attempts in the first example row: it is lowered before each comparison, so
  // the rows have to read 8, 7, 6 and so on, in that order.
  std::int16_t attempts = 9;
  for (const auto& row : TableRows(scoring)) {
    if (row.size() != 4) continue;  // the table of rules
    const auto before = static_cast<std::int16_t>(std::stoi(row[0]));
    EXPECT_EQ(palominka::ScoreAfterStop(before, Outcome(row[1])), std::stoi(row[2]))
        << row[0] << ", " << row[1];
    EXPECT_EQ(std::stoi(row[3]), --attempts);
    ++examples;
  }
  // Finds the examples written as "7 → 3" in the running text. A line break may follow the arrow,
  // but one space has to stand before it. Every such pair in the section is checked as a stop with
  // three different faces, so an arrow between numbers cannot be used there for anything else.
  static const std::regex kArrow(R"((\d+) →\s+(\d+))");
  for (auto m = std::sregex_iterator(scoring.begin(), scoring.end(), kArrow);
       m != std::sregex_iterator(); ++m, ++examples)
    EXPECT_EQ(palominka::ScoreAfterStop(static_cast<std::int16_t>(std::stoi((*m)[1])),
                                        palominka::StopOutcome::kAllDifferent),
              std::stoi((*m)[2]))
        << (*m)[0];
  // Counts table rows and arrows together, so a pattern that stops matching shows up as too few
  // examples.
  EXPECT_GE(examples, 15);

  // The ladder is global and may still hold what another test read from a palom.dat.
  palominka::ResetPrizeLadder();
  const auto ladder = TableRows(Section("## The prize ladder"));
  ASSERT_EQ(ladder.size(), 7u);
  for (std::size_t i = 1; i <= 7; ++i) {
    // The ladder counts from 1 and the rows from 0. Row 7 also reads threshold 8, the upper end of
    // the last band.
    const auto& row = ladder[i - 1];
    EXPECT_EQ(row[1], PrizeLadder.names[i]);
    EXPECT_EQ(std::stoi(row[3]), PrizeLadder.thresholds[i]);
    std::smatch band;
    ASSERT_TRUE(std::regex_match(row[4], band, std::regex(R"((\d+) to (\d+))")));
    // Both thresholds lie outside the band, so thresholds of 0 and 50 have to appear in the guide
    // as "1 to 49".
    EXPECT_EQ(std::stoi(band[1]), PrizeLadder.thresholds[i] + 1);
    EXPECT_EQ(std::stoi(band[2]), PrizeLadder.thresholds[i + 1] - 1);
  }
}

// The code blocks of the palom.dat section, as the guide prints them.
std::vector<std::string> PalomDatListings() {
  const std::string text = Section("## Editing palom.dat");
  std::vector<std::string> blocks;
  // The 4 is the length of a fence with its line break. A fence followed by a language name does
  // not match, so the listings need plain fences.
  for (std::size_t at = 0; (at = text.find("```\n", at)) != std::string::npos;) {
    const std::size_t end = text.find("```\n", at + 4);
    blocks.push_back(text.substr(at + 4, end - at - 4));
    // Goes on after the closing fence, which would otherwise be taken for the opening of the next
    // block.
    at = end + 4;
  }
  return blocks;
}

// Expects text with bare line feeds; a CR LF already in it would come out with two carriage
// returns.
std::string WithCrLf(const std::string& text) {
  return std::regex_replace(text, std::regex("\n"), "\r\n");
}

struct Start {
  // No game gives -1 for these, so a -1 in a failure message means that the look at the first wait
  // never happened.
  std::int16_t score = -1, attempts = -1, spin_delay_ms = -1;
};

// The ladder read from `palom_dat`, and the first wait's score and attempts.
Start Read(const std::string& palom_dat, std::vector<std::string> arguments = {}) {
  TempDir dir;
  // The game looks for palom.dat beside the program path, so both files go into one fresh
  // directory and the tests cannot see each other's ladders.
  std::filesystem::copy_file(testing_support::DefaultProgramPath(), dir.ProgramPath());
  dir.Write("palom.dat", palom_dat);
  sim::SimOptions options = Game(std::move(arguments));
  options.program_path = dir.ProgramPath();
  Start start;
  // 900 ms lies within the first wait, after palom.dat has been read and before ESC ends the game.
  options.script.At(900, [&] {
    start = {gameState.score, gameState.attemptsLeft, gameState.spinDelayMs};
  });
  options.script.Key(1000, 27);
  testing_support::RunGame(std::move(options));
  // The score, attempts and delay are returned, while the ladder stays in the global PrizeLadder,
  // where the caller looks at it before the next Read replaces it.
  return start;
}

std::array<std::int16_t, 7> Thresholds() {
  std::array<std::int16_t, 7> t{};
  // Skips index 0 and leaves out threshold 8, so the result lines up with the seven prizes.
  for (std::size_t i = 0; i < 7; ++i) t[i] = PrizeLadder.thresholds[i + 1];
  return t;
}

TEST(Guide, PalomDatExamplesAndTraps) {
  const std::vector<std::string> listings = PalomDatListings();
  ASSERT_EQ(listings.size(), 2u);

  // The listing is what /d writes, with CR LF line ends.
  TempDir dir;
  sim::SimOptions write;
  write.program_path = dir.ProgramPath();
  write.arguments = {"/d"};
  testing_support::RunGame(std::move(write));
  const std::string written = dir.Read("palom.dat");
  EXPECT_EQ(written, WithCrLf(listings[0]));

  // Every number one more: thresholds, attempts (shown one lower), delay.
  Start start = Read(written);
  // Reading adds one to each number: the 50 that /d wrote comes back as 51 and the delay of 300 as
  // 301.
  EXPECT_EQ(Thresholds(), (std::array<std::int16_t, 7>{1, 51, 101, 501, 1001, 1501, 2001}));
  EXPECT_EQ(start.score, 12);
  EXPECT_EQ(start.attempts, 12);
  EXPECT_EQ(start.spin_delay_ms, 301);
  // ... and POK=12 beats /b.
  EXPECT_EQ(Read(written, {"/b20"}).attempts, 12);

  // The guide's way to the built-in thresholds from a file.
  Read(
      WithCrLf("Fen\n-1\nZehlicka\n49\nRadio\n99\nFriteza\n499\nVysavac\n999\n"
               "Hi-Fi veza\n1499\nSatelit\n1999\n"));
  // The copy has to be taken before ResetPrizeLadder overwrites the global. The file's numbers are
  // one too low on purpose: -1 is read as 0 and 49 as 50.
  palominka::PrizeLadderTable built_in = PrizeLadder;
  palominka::ResetPrizeLadder();
  EXPECT_EQ(built_in.thresholds, PrizeLadder.thresholds);

  // The ladder of one's own, comments and all.
  start = Read(WithCrLf(listings[1]));
  EXPECT_EQ(PrizeLadder.names[1], "Kava");
  EXPECT_EQ(PrizeLadder.names[7], "Byt");
  EXPECT_EQ(Thresholds(), (std::array<std::int16_t, 7>{11, 41, 151, 401, 901, 2001, 5001}));
  EXPECT_EQ(start.attempts, 20);
  EXPECT_EQ(start.spin_delay_ms, 201);

  // Unix line ends: one long line.
  start = Read(listings[0]);
  // A bare line feed does not end a line here, so the whole file becomes the first name, cut to
  // ten characters, the length of "Hi-Fi veza".
  EXPECT_EQ(PrizeLadder.names[1], listings[0].substr(0, 10));
  for (std::size_t i = 2; i <= 7; ++i) EXPECT_EQ(PrizeLadder.names[i], "") << i;
  EXPECT_EQ(Thresholds(), (std::array<std::int16_t, 7>{1, 1, 1, 1, 1, 1, 1}));
  // 300 and not 301: the delay in the file was never seen, so the built-in one stands.
  EXPECT_EQ(start.spin_delay_ms, 300);
  EXPECT_GE(start.score, 9) << "no POK= seen: the random start";

  // 28 stops at most; 29 and negative numbers give the random start; 0 one stop at 0.
  const std::string ladder = written.substr(0, written.find("POK="));
  // The ladder text ends before POK=, so each case supplies its own line, and whatever followed it
  // in the written file is gone.
  EXPECT_EQ(Read(ladder + "POK=28\r\n").attempts, 28);
  for (const char* pok : {"POK=29\r\n", "POK=500\r\n", "POK=-1\r\n"}) {
    start = Read(ladder + pok);
    // The random start is 9 to 13 with as many attempts as points, which sets it apart from the
    // numbers tried here.
    EXPECT_TRUE(start.score >= 9 && start.score <= 13 && start.attempts == start.score) << pok;
  }
  start = Read(ladder + "POK=0\r\n");
  EXPECT_EQ(start.score, 0);
  EXPECT_EQ(start.attempts, 0);

  // A comment at the end is data; Ctrl-Z ends the file.
  Read(
      WithCrLf("Fen\n0\nZehlicka\n50\nRadio\n100\nFriteza\n500\nVysavac\n1000\n"
               "Hi-Fi veza\n1500\nSatelit\n; the end\n"));
  // Satelit's threshold line is the comment, read as 1. That is below the 1501 of the prize before
  // it, so it is raised to one more than that, 1502.
  EXPECT_EQ(PrizeLadder.thresholds[7], 1502)
      << "the comment parsed as a threshold (1), then repaired";
  // The string is split after \x1a because a hex escape takes in every hex digit that follows, and
  // the c of "cka" is one.
  Read(
      WithCrLf("Fen\n0\nZehli\x1a"
               "cka\n50\n"));
  // The part of the line before Ctrl-Z still counts as a name; nothing after it is read, so the
  // third name stays empty.
  EXPECT_EQ(PrizeLadder.names[2], "Zehli");
  EXPECT_EQ(PrizeLadder.names[3], "");

  // Forgiving numbers.
  EXPECT_EQ(palominka::ParseNumber("1 2"), 13);
  EXPECT_EQ(palominka::ParseNumber("abc"), 1);
  EXPECT_EQ(palominka::ParseNumber("$1F"), 32);
}

}  // namespace
