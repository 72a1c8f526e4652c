// The command-line options, the help text, the default file written by /d and
// the run-time errors of the file services.

#include "startup/command_line.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "host/files.hpp"
#include "host/posix/posix_files.hpp"
#include "host/sim/faulty_files.hpp"
#include "platform/pc.hpp"
#include "startup/temp_dir.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::gameState;
using testing_support::RunGame;
using testing_support::RunOnMachine;
using testing_support::TempDir;

namespace dos_error = pc::dos_error;

// A notice line: its text, blanks up to 72 characters, a line end.
std::string NoticeLine(std::string text) {
  // The text must stay shorter than the line, because the resize below would silently cut off
  // anything beyond 72 characters.
  EXPECT_LT(text.size(), 72u);
  text.resize(72, ' ');
  return text + "\n";
}

// What the toolkit prints at every start, before anything else.
const std::string kNotice =
    "\n" + NoticeLine(" Tento program pouziva textovy modul TEXTUI projektu Palominka.") +
    NoticeLine(" Domov modulu TEXTUI: \\PALOMINKA\\SRC\\TEXTUI\\ (projekt Palominka)");

// Compared with the program's output character for character, so every blank counts, those before
// the credit line included. The words are Slovak without accents and need nothing beyond ASCII.
const std::string kHelp =
    "\n"
    "Palominka ver 3.1\n"
    "-----------------\n"
    "\n"
    "Parametre:\n"
    " /h   - tento help\n"
    " /u   - bez uvodneho chaosu\n"
    " /s   - bez zvuku\n"
    " /b20 - s poctom pokusov 20\n"
    " /d   - vytvorenie default suboru PALOM.DAT\n"
    "                                                      projekt Palominka\n";

// Sixteen lines, each ended by CR LF: seven prizes, each a name followed by its threshold, then
// the POK= and DEL= settings.
const std::string kDefaultFile =
    "Fen\r\n0\r\nZehlicka\r\n50\r\nRadio\r\n100\r\nFriteza\r\n500\r\nVysavac\r\n1000\r\n"
    "Hi-Fi veza\r\n1500\r\nSatelit\r\n2000\r\nPOK=12\r\nDEL=300\r\n";

// Differs from the default file, so a test can tell a file that was replaced from one that was
// left alone.
const std::string kOldFile = "old file\r\n1\r\n";

// Runs the parser alone on the simulated machine and then reads the globals it set. They outlive
// the run, so the checks can stand after it.
TEST(ParseCommandLine, AppliesEachOptionInOrder) {
  struct Case {
    std::vector<std::string> arguments;
    bool intro;
    bool sound;
    // The value as the parser leaves it: the number given plus one, or 0 when no argument set it.
    std::int16_t attempts;
  };
  // The number starts at the third character. "/b20" stores 20 + 1 = 21, while "-b5" reads as -5
  // and stores -4. Without a usable number, as in "/b" or "/bu", 0 + 1 = 1 is stored. When the
  // option is repeated the last one wins, so "/b20" with "/b3" gives 4. The intro and sound
  // switches must match as a whole, so "/us" and "/u " change nothing.
  const Case cases[] = {
      {{}, true, true, 0},
      {{"/u"}, false, true, 0},
      {{"/U"}, false, true, 0},
      {{"/s"}, true, false, 0},
      {{"/S", "/U"}, false, false, 0},
      {{"/b20"}, true, true, 21},
      {{"/B20"}, true, true, 21},
      {{"-b5"}, true, true, -4},  // the dash is a minus sign
      {{"xB7"}, true, true, 8},
      {{"/b"}, true, true, 1},
      {{"/b29"}, true, true, 30},
      {{"/b20", "/b3"}, true, true, 4},
      {{"/bu"}, true, true, 1},
      {{"b"}, true, true, 0},  // one character is never the attempts option
      {{"/us"}, true, true, 0},
      {{"/u "}, true, true, 0},
      {{"/ub"}, true, true, 0},
      {{"u"}, true, true, 0},
      {{"/x", "", "/b2", "/u", "/s"}, false, false, 3},
      // Near misses of the Linux options are ignored like any other argument.
      {{"-H", "--Help", "-help", "--versio", "-version", "--version "}, true, true, 0},
      // The attempts rule looks at the second character whatever the first is.
      {{"-bx", "-u"}, true, true, 1},
  };
  for (const Case& c : cases) {
    sim::SimOptions options;
    options.arguments = c.arguments;
    RunOnMachine(
        [] {
          gameState = {};
          // Both switches start off, so a true after the run proves that the parser itself turns
          // them on by default and does not rely on what it finds.
          gameState.introOn = false;
          gameState.soundOn = false;
          palominka::ParseCommandLine();
          pc::ExitProgram(0);
        },
        options);
    // The quotes make an empty argument or a trailing blank visible in a failure message.
    std::string label;
    for (const std::string& a : c.arguments) label += "'" + a + "' ";
    EXPECT_EQ(gameState.introOn, c.intro) << label;
    EXPECT_EQ(gameState.soundOn, c.sound) << label;
    EXPECT_EQ(gameState.attemptsLeft, c.attempts) << label;
  }
}

// The attempts option reaches the first game, and a POK= line of palom.dat,
// read after the command line, wins over it.
TEST(AttemptsOption, ReachesTheGameUnlessPalomDatHasAPokLine) {
  struct Case {
    std::vector<std::string> arguments;
    const char* file;    // palom.dat, or null for none
    std::int16_t shown;  // score and attempts at the first wait; -1: the random 9..13
  };
  // Seven names with their thresholds and no settings after them, so reading this file leaves the
  // attempts from the command line in force.
  const std::string ladder =
      "a\r\n0\r\nb\r\n1\r\nc\r\n2\r\nd\r\n3\r\ne\r\n4\r\nf\r\n5\r\ng\r\n6\r\n";
  const std::string with_pok = ladder + "POK=5\r\n";
  // The parser stores one more than the number given, and the first wait shows one less than what
  // was stored: "/b20" becomes 21 and shows 20. That puts the limit between "/b28", stored as 29
  // and accepted, and "/b29", stored as 30 and replaced by a random count. POK=5 shows 5 wherever
  // the option stands.
  const Case cases[] = {
      {{"/u", "/b20"}, nullptr, 20},
      {{"/u", "/B7"}, nullptr, 7},
      {{"/u", "/b28"}, nullptr, 28},
      {{"/u", "/b29"}, nullptr, -1},  // 30 is not a count the game takes
      {{"/u", "/b20"}, ladder.c_str(), 20},
      {{"/u", "/b20"}, with_pok.c_str(), 5},
      {{"/b20", "/u"}, with_pok.c_str(), 5},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::copy_file(testing_support::DefaultProgramPath(), dir.ProgramPath());
    if (c.file != nullptr) dir.Write("palom.dat", c.file);
    // Static, so that the script's lambda can write them without a capture and the checks can read
    // them after the run.
    static std::int16_t score, attempts;
    sim::SimOptions options;
    options.program_path = dir.ProgramPath();
    options.arguments = c.arguments;
    // Taken during the first wait, 200 ms before the Esc key below ends the program, so the game
    // has not yet used up an attempt.
    options.script.At(800, [] {
      score = gameState.score;
      attempts = gameState.attemptsLeft;
    });
    options.script.Key(1000, 27);
    const sim::SimResult result = RunGame(std::move(options));
    std::string label = c.file == nullptr ? "no file" : "a file";
    for (const std::string& a : c.arguments) label += " " + a;
    EXPECT_EQ(result.exit_code, 0) << label;
    // The random count differs from run to run, so just its range can be checked here. The
    // comparison after it still demands that both numbers agree.
    if (c.shown < 0) {
      EXPECT_GE(score, 9) << label;
      EXPECT_LE(score, 13) << label;
    } else {
      EXPECT_EQ(score, c.shown) << label;
    }
    EXPECT_EQ(attempts, score) << label << ": the boxes show the same number";
  }
}

TEST(Help, PrintsTheNoticeAndTheHelpAndEndsWithoutReadingTheFile) {
  for (const char* option : {"/h", "/H", "--help", "-h"}) {
    TempDir dir;
    // A valid file is put in place so that the empty list of opened files below means the program
    // left it alone, not that there was nothing to find.
    dir.Write("palom.dat", kDefaultFile);
    host::PosixFiles real;
    sim::FaultyFiles files(real);
    sim::SimOptions options;
    options.program_path = dir.ProgramPath();
    options.files = &files;
    // The help option stands between two others, which shows that neither an option before it nor
    // one after it changes the outcome.
    options.arguments = {"/s", option, "/u"};
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(result.exit_code, 0);
    // /h prints what DOS printed; --help and -h add the window's options and keys.
    if (option[0] == '/') {
      EXPECT_EQ(result.line_output, kNotice + kHelp);
    } else {
      // The longer help must begin with exactly the text that /h prints. The search that follows
      // starts behind this common part, so it can match just in what was added.
      EXPECT_EQ(result.line_output.substr(0, kNotice.size() + kHelp.size()), kNotice + kHelp);
      EXPECT_NE(result.line_output.find("\n --fullscreen ", kNotice.size() + kHelp.size()),
                std::string::npos);
    }
    EXPECT_EQ(result.end_ms, 500) << "only the notice's pause may pass";
    EXPECT_TRUE(files.opened().empty());
    EXPECT_TRUE(result.tones.empty());
  }
}

TEST(Help, CreditLineIs54BlanksAnd17Characters) {
  sim::SimOptions options;
  options.arguments = {"/h"};
  const std::string output = RunGame(std::move(options)).line_output;
  // Guards the subtraction below: with fewer than two characters, size() - 2 would wrap round to a
  // huge position.
  ASSERT_GE(output.size(), 2u);
  // The output ends in a line end, so the search starts one character before it and finds the end
  // of the line above. The credit line lies between the two: 54 blanks and the 17 characters of
  // "projekt Palominka" make 71.
  const std::size_t start = output.rfind('\n', output.size() - 2) + 1;
  const std::string line = output.substr(start, output.size() - 1 - start);
  EXPECT_EQ(line.size(), 71u);
  EXPECT_EQ(line.find_first_not_of(' '), 54u);
  EXPECT_EQ(line.size() - line.find_first_not_of(' '), 17u);
}

// --version answers at once: no notice, no pause, no file, whatever else the
// command line holds.
TEST(Version, PrintsOneLineAndEndsBeforeTheNotice) {
  // The other options stand before and after --version, and /h and /d would each end the program
  // in their own way if they were obeyed first.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--version"}, {"/u", "--version"}, {"/h", "--version"}, {"/d", "--version", "x"}}) {
    TempDir dir;
    host::PosixFiles real;
    sim::FaultyFiles files(real);
    sim::SimOptions options;
    options.program_path = dir.ProgramPath();
    options.files = &files;
    options.arguments = arguments;
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.line_output, "Palominka 3.1\n");
    // The notice brings a pause of 500 ms, so a time of 0 shows that the program ended before
    // reaching it.
    EXPECT_EQ(result.end_ms, 0);
    EXPECT_TRUE(files.opened().empty());
    EXPECT_FALSE(dir.Exists("palom.dat"));
  }
}

TEST(DefaultFile, WritesTheSixteenLinesAfterItsMessage) {
  struct Case {
    std::vector<std::string> arguments;
    bool old_file;
  };
  // Covers both cases of the letter, a directory with and without an older file, and /d behind
  // options that do not end the program.
  for (const Case& c : {Case{{"/d"}, false}, Case{{"/D"}, true}, Case{{"/u", "/b5", "/d"}, true}}) {
    TempDir dir;
    if (c.old_file) dir.Write("palom.dat", kOldFile);
    sim::SimOptions options;
    options.program_path = dir.ProgramPath();
    options.arguments = c.arguments;
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.line_output, kNotice + "Vytvaram default subor PALOM.DAT\n");
    EXPECT_EQ(dir.Read("palom.dat"), kDefaultFile);
    // A file written under another name on the way and not removed would show up in this list.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"palom.dat"}) << "nothing else is left";
    EXPECT_EQ(result.end_ms, 500);
  }
}

// DOS had one palom.dat whatever the case of its name: /d replaces the file
// that is there instead of writing a second one beside it.
TEST(DefaultFile, ReplacesTheFileWhateverTheCaseOfItsName) {
  for (const char* name : {"PALOM.DAT", "Palom.Dat"}) {
    TempDir dir;
    dir.Write(name, kOldFile);
    sim::SimOptions options;
    options.program_path = dir.ProgramPath();
    options.arguments = {"/d"};
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(result.exit_code, 0);
    std::vector<std::string> entries;
    // Lists the directory as it is on disk, with the exact spelling of the names.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      entries.push_back(entry.path().filename().string());
    // One entry with the old spelling proves two things: no second file was made, and the replaced
    // one kept the case of its name.
    EXPECT_EQ(entries, std::vector<std::string>{name});
    EXPECT_EQ(dir.Read(name), kDefaultFile);
  }
}

// Both options end the program, so whichever comes first on the command line is carried out and
// the other has no effect. With /h first, no file may appear.
TEST(DefaultFile, AndHelpTheFirstOfThemDecides) {
  {
    TempDir dir;
    sim::SimOptions options;
    options.program_path = dir.ProgramPath();
    options.arguments = {"/d", "/h"};
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.line_output, kNotice + "Vytvaram default subor PALOM.DAT\n");
    EXPECT_EQ(dir.Read("palom.dat"), kDefaultFile);
  }
  {
    TempDir dir;
    sim::SimOptions options;
    options.program_path = dir.ProgramPath();
    options.arguments = {"/h", "/d"};
    const sim::SimResult result = RunGame(std::move(options));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.line_output, kNotice + kHelp);
    EXPECT_FALSE(dir.Exists("palom.dat"));
  }
}

// ---- run-time errors ----

struct FileErrorCase {
  // Also becomes the last part of the test's name, where GoogleTest accepts just letters, digits
  // and underscores.
  const char* name;
  std::vector<std::string> arguments;
  // Sets up the failure after the old file was written and before the program starts. It is a
  // plain function pointer, so the lambdas in the table cannot capture anything.
  void (*prepare)(const TempDir& dir, sim::FaultyFiles& files);
  // The DOS error number, which serves both as the exit code and as the number in the message.
  int exit_code;
  const char* error_text;
};

// The /d cases fail while the file is being made, the /u cases while an existing one is read at a
// normal start. Failing to create gives 5, failing to read 100 and failing to write 101.
const FileErrorCase kFileErrorCases[] = {
    {"create_refused",
     {"/d"},
     [](const TempDir&, sim::FaultyFiles& f) {
       f.FailOpen(host::Files::Mode::kCreate, host::FileError::kAccessDenied);
     },
     5,
     "File access denied"},
    {"palom_dat_is_a_directory",
     {"/d"},
     [](const TempDir& dir, sim::FaultyFiles&) {
       ::unlink(dir.File("palom.dat").c_str());
       ::mkdir(dir.File("palom.dat").c_str(), 0755);
     },
     5,
     "File access denied"},
    {"disk_full_while_writing",
     {"/d"},
     [](const TempDir&, sim::FaultyFiles& f) { f.FailWriteAfter(40, host::FileError::kDiskFull); },
     101,
     "Disk write error"},
    {"disk_full_at_close",
     {"/d"},
     [](const TempDir&, sim::FaultyFiles& f) {
       // A full disk may come to light as late as the close, when the last data goes out. That
       // counts as a failed write, hence 101 again.
       f.FailCloseAfterWriting(host::FileError::kDiskFull);
     },
     101,
     "Disk write error"},
    {"read_error_after_open",
     {"/u"},
     [](const TempDir&, sim::FaultyFiles& f) { f.FailReadAfter(5, host::FileError::kReadError); },
     100,
     "Disk read error"},
    {"read_error_at_once",
     {"/u"},
     [](const TempDir&, sim::FaultyFiles& f) { f.FailReadAfter(0, host::FileError::kReadError); },
     100,
     "Disk read error"},
};

// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as the
// struct. Without it, a failure would show the case as raw bytes.
void PrintTo(const FileErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// Adds nothing of its own; its name ties the test body below to the table of cases.
class FileError : public ::testing::TestWithParam<FileErrorCase> {};

TEST_P(FileError, EndsWithTheDosErrorAndLeavesTheOldFile) {
  const FileErrorCase& c = GetParam();
  TempDir dir;
  // Must come before prepare, since one case removes this file and puts a directory in its place.
  dir.Write("palom.dat", kOldFile);
  host::PosixFiles real;
  sim::FaultyFiles files(real);
  c.prepare(dir, files);
  // Asked after prepare and before the run, so it records what the program found. It selects the
  // check at the end, as a directory has no contents to compare.
  const bool old_is_directory = std::filesystem::is_directory(dir.File("palom.dat"));
  sim::SimOptions options;
  options.program_path = dir.ProgramPath();
  options.files = &files;
  options.arguments = c.arguments;
  options.script.Key(5000, 27);  // should the program go on, it ends at the first wait
  const sim::SimResult result = RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, c.exit_code);
  // The message carries the number, its text and the full path of palom.dat, and nothing may
  // follow it.
  EXPECT_EQ(result.error_output, "Runtime error " + std::to_string(c.exit_code) + ": " +
                                     c.error_text + ": " + dir.File("palom.dat") + "\n");
  EXPECT_EQ(result.end_ms, 500) << "the error ends the program at once";
  // /d tells what it does before it tries, so the message stands above the error.
  const bool writes = c.arguments == std::vector<std::string>{"/d"};
  // A start with /u prints nothing beyond the notice before the read fails.
  EXPECT_EQ(result.line_output, kNotice + (writes ? "Vytvaram default subor PALOM.DAT\n" : ""));
  if (old_is_directory)
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("palom.dat")));
  else
    EXPECT_EQ(dir.Read("palom.dat"), kOldFile);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"palom.dat"}) << "the unfinished file must go";
}

// The table's names replace the default numbering, so a failing case can be recognised and run by
// name.
INSTANTIATE_TEST_SUITE_P(Causes, FileError, ::testing::ValuesIn(kFileErrorCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A read-only palom.dat is not replaced, whoever runs the program, as DOS
// refused to overwrite a file with the read-only attribute.
TEST(FileErrorOnDisk, ReadOnlyDefaultFileIsKept) {
  TempDir dir;
  dir.Write("palom.dat", kOldFile);
  // An assertion that stops the test, because with a writable file the rest would prove nothing.
  // Root is not held back by these mode bits, so for root the refusal has to come from the
  // program's own look at them.
  ASSERT_EQ(::chmod(dir.File("palom.dat").c_str(), 0444), 0);
  sim::SimOptions options;
  options.program_path = dir.ProgramPath();
  options.arguments = {"/d"};
  const sim::SimResult result = RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, 5);
  EXPECT_EQ(result.error_output,
            "Runtime error 5: File access denied: " + dir.File("palom.dat") + "\n");
  EXPECT_EQ(dir.Read("palom.dat"), kOldFile);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"palom.dat"});
}

// A file that cannot be opened for reading is no error: the game starts.
TEST(FileErrorOnDisk, UnreadableConfigurationIsIgnored) {
  // A directory takes the place of palom.dat, which keeps it from being read as a file even for
  // root, whom a mode without read permission would not stop.
  TempDir dir;
  ::mkdir(dir.File("palom.dat").c_str(), 0755);
  // The game screen reads its logo from the program file: one must be there.
  std::filesystem::copy_file(testing_support::DefaultProgramPath(), dir.ProgramPath());
  sim::SimOptions options;
  options.program_path = dir.ProgramPath();
  options.arguments = {"/u"};
  options.script.Key(1000, 27);
  const sim::SimResult result = RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, 0);
  // The end coincides with the Esc key at 1000 ms, so the program had come as far as waiting for
  // input instead of stopping with an error.
  EXPECT_EQ(result.end_ms, 1000);
  EXPECT_EQ(result.error_output, "");
  // With no settings read, the delay is the built-in one, equal to the DEL=300 that /d writes.
  EXPECT_EQ(gameState.spinDelayMs, 300);
}

}  // namespace
