// The program directory, the number parser and the reading of palom.dat.

#include "startup/config.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.hpp"
#include "game/scoring.hpp"
#include "platform/pc.hpp"
#include "startup/parse_number.hpp"
#include "startup/temp_dir.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::gameState;
using palominka::ParseNumber;
using palominka::PrizeLadder;
using testing_support::RunOnMachine;
using testing_support::TempDir;

// Each expected value is the number left in the text plus 1. Characters that do not fit are
// dropped and the digits around them join, so "1a2b3" is 123 and gives 124. A minus counts only
// ahead of the first digit: "a-5" is -5 and gives -4, while "5-3" is 53 and gives 54. After "$"
// the digits are hexadecimal, so "$1F" is 31 and gives 32; in "$G1" the G drops out, which leaves
// "$1" and gives 2. The 1 is added before the range is applied: "-32769" gives -32768, not -32767.
TEST(ParseNumber, DropsWhatKeepsTheTextFromBeingANumberAndAddsOne) {
  struct Case {
    std::string text;
    std::int16_t expected;
  };
  const Case cases[] = {
      // The forms a configuration file and the /b option hold.
      {"POK=12", 13},
      {"DEL=300", 301},
      {"/b20", 21},
      {"50", 51},
      {"0", 1},
      {"  7", 8},
      {"+7", 8},
      {"1 2", 13},
      {"1a2b3", 124},
      {"12 ", 13},
      {"-5", -4},
      {"- 5", -4},
      {"-a5", -4},
      {"a-5", -4},
      {"--5", -4},
      {"5-3", 54},
      {"$1F", 32},
      {"$1f", 32},
      {"-$10", -15},
      {"x$10", 17},
      {"$G1", 2},
      {"1$F", 2},  // "$" only counts right before the digits
      // No digit survives: 1.
      {"", 1},
      {"abc", 1},
      {"POK=", 1},
      {";", 1},
      // Reduced to blanks, a lone sign or "$": nothing is left to delete.
      {"   ", 1},
      {"POK= ", 1},
      {" -", 1},
      {"+", 1},
      {"$", 1},
      {"-$", 1},
      {"  $ ", 1},
      // Beyond 16 bits the result is held to -32768..32767.
      {"32766", 32767},
      {"32767", 32767},
      {"99999999999999999999999999999999", 32767},
      {"$7FFF", 32767},
      {"$FFFF", 32767},
      {"-32768", -32767},
      {"-32769", -32768},
      {"-99999", -32768},
      // Only the first 255 characters are looked at.
      {std::string("1").append(254, ' ').append("2"), 2},
      {std::string(1000, 'x') + "5", 1},
  };
  // The text is printed in quotes because some cases differ in nothing but their blanks.
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(FindProgramDir, TakesThePathUpToItsLastSlash) {
  struct Case {
    std::string program_path;
    std::string dir;
  };
  const Case cases[] = {
      {"/HRY/HRA.EXE", "/HRY/"},
      {"/opt/palominka/bin/palominka", "/opt/palominka/bin/"},
      {"/palominka", "/"},
      {"games/palominka", "games/"},
      {"palominka", ""},         // no separator: the current directory
      {"", ""},                  // no path at all: the same
      {"C:\\HRY\\HRA.EXE", ""},  // a backslash is an ordinary character here
      {"/a/" + std::string(300, 'b') + "/p", "/a/" + std::string(300, 'b') + "/"},
  };
  for (const Case& c : cases) {
    sim::SimOptions options;
    options.program_path = c.program_path;
    // The call runs inside a simulated machine, started with the path of this case, and the lambda
    // ends that run itself through ExitProgram.
    RunOnMachine(
        [] {
          palominka::FindProgramDir();
          pc::ExitProgram(0);
        },
        options);
    // The global still holds its value after the run. "palominka" directly follows
    // "games/palominka", so a directory left over from the previous case would show up as "games/"
    // instead of the empty string.
    EXPECT_EQ(palominka::programDir, c.dir) << c.program_path;
  }
}

// ---- LoadConfig on fixture files ----

constexpr std::int16_t kAttemptsBefore = 7;  // as if "/b6" had been given

// A copy of what one LoadConfig run left in the globals, so that a later run cannot change it.
// Index 0 here is rung 1 of PrizeLadder and index 6 is rung 7.
struct Loaded {
  std::array<std::string, 7> names;
  std::array<std::int16_t, 7> thresholds;
  std::int16_t attempts;
  std::int16_t delay;
};

// LoadConfig in a directory that `prepare` has set up.
Loaded LoadIn(const std::function<void(const TempDir&)>& prepare) {
  TempDir dir;
  // The directory must be complete before the machine starts, because LoadConfig looks for its
  // file during the run.
  prepare(dir);
  sim::SimOptions options;
  options.program_path = dir.ProgramPath();
  const sim::SimResult result = RunOnMachine(
      [] {
        // The order matters. The globals outlive a run, so they are cleared first to keep the
        // previous case out of this one. The attempts are set after that, and the program
        // directory must be known before LoadConfig searches it for palom.dat.
        palominka::ZeroFillGlobals();
        // A 7 that is still there afterwards shows that no POK= line took effect; the default
        // file's POK=12 would have made it 13.
        gameState.attemptsLeft = kAttemptsBefore;
        palominka::FindProgramDir();
        palominka::LoadConfig();
        pc::ExitProgram(0);
      },
      options);
  // Reading the configuration must neither fail the program nor print an error, whatever the file
  // holds. This is checked for every case that goes through this helper.
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error_output, "");
  Loaded loaded{};
  for (int i = 0; i < 7; ++i) {
    // The ladder's arrays are read from index 1 to 7, hence the shift by one.
    loaded.names[static_cast<std::size_t>(i)] = PrizeLadder.names[static_cast<std::size_t>(i + 1)];
    loaded.thresholds[static_cast<std::size_t>(i)] =
        PrizeLadder.thresholds[static_cast<std::size_t>(i + 1)];
  }
  loaded.attempts = gameState.attemptsLeft;
  loaded.delay = gameState.spinDelayMs;
  return loaded;
}

// Reads `bytes` as palom.dat; `files` are written beside it first.
Loaded LoadFrom(const std::optional<std::string>& bytes, const std::string& file_name = "palom.dat",
                const std::vector<std::pair<std::string, std::string>>& files = {}) {
  return LoadIn([&](const TempDir& dir) {
    for (const auto& [name, contents] : files) dir.Write(name, contents);
    // No value and an empty string are different cases: the first leaves the directory without the
    // file, the second creates a file of zero bytes. Without a file the built-in ladder is
    // expected, with an empty one seven blank names and thresholds of 1.
    if (bytes) dir.Write(file_name, *bytes);
  });
}

// The last line gets a line end too. A case that needs an unfinished last line adds it after the
// call, as the one with ";25 00" does.
std::string Join(const std::vector<std::string>& lines, const std::string& line_end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + line_end;
  return text;
}

// Sixteen lines: the first fourteen are seven pairs of name and threshold, the last two are the
// settings. An even count therefore cuts between pairs and an odd one after a name:
// DefaultLines(13) ends with "Satelit" and DefaultLines(14) is the whole ladder without settings.
const std::vector<std::string> kDefaultLines = {
    "Fen",     "0",    "Zehlicka",   "50",   "Radio",   "100",  "Friteza", "500",
    "Vysavac", "1000", "Hi-Fi veza", "1500", "Satelit", "2000", "POK=12",  "DEL=300",
};
// The first `n` lines of the default file.
std::vector<std::string> DefaultLines(std::size_t n) {
  // The count must not exceed the sixteen lines there are, since the iterator is moved without a
  // check.
  return {kDefaultLines.begin(), kDefaultLines.begin() + static_cast<std::ptrdiff_t>(n)};
}
// The default file's lines from line `n` + 1 on.
std::vector<std::string> DefaultLinesFrom(std::size_t n) {
  // The same limit of sixteen applies here. DefaultLinesFrom(6) skips three pairs and starts at
  // "Friteza".
  return {kDefaultLines.begin() + static_cast<std::ptrdiff_t>(n), kDefaultLines.end()};
}
// Joins two lists of lines so that a case can be put together from parts of the default file. The
// first list is taken by value and serves as the result, so the caller's list stays as it was. A
// bare braced list cannot stand beside "+", which is why the cases spell out the vector type.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// "Hi-Fi veza" is exactly 10 characters long, the most that is kept of a name, so it also checks
// that the cut does not come one character early.
const std::array<std::string, 7> kDefaultNames = {"Fen",     "Zehlicka",   "Radio",  "Friteza",
                                                  "Vysavac", "Hi-Fi veza", "Satelit"};
// One more than in the file, because thresholds go through ParseNumber: "50" is read as 51. The
// built-in ladder does not take that path and keeps 0, 50, 100 and so on, which tells the two
// sources apart.
const std::array<std::int16_t, 7> kDefaultThresholdsReadBack = {1, 51, 101, 501, 1001, 1501, 2001};
const std::array<std::string, 7> kNoNames = {"", "", "", "", "", "", ""};

// One file and what must be in the globals after it is read. The expected values are listed as
// names, thresholds, attempts and delay, in the order of the fields of Loaded.
struct ConfigCase {
  // Also the source of the test's name, so two cases must still differ once their punctuation and
  // blanks have become underscores.
  const char* name;
  std::optional<std::string> bytes;
  Loaded expected;
};

// A threshold below the one before it becomes that one plus 1, and equal ones stay. From 0, 50,
// 40, 100, 100, -5, 200 the parser makes 1, 51, 41, 101, 101, -4, 201; then 41 becomes 52 and -4
// becomes 102. Lines that the file lacks count as empty, so after "Fen" and "5" the thresholds are
// 6, 1, 1 and so on, repaired to 6, 7, 8 up to 12. In the Ctrl-Z case the literal is split because
// "\x1A3" would be read as a single escape; names with a zero byte need their length given.
const ConfigCase kConfigCases[] = {
    {"default file read back",
     Join(kDefaultLines),
     {kDefaultNames, kDefaultThresholdsReadBack, 13, 301}},
    {"no file: built-in ladder, delay 300, attempts kept",
     std::nullopt,
     {kDefaultNames, {0, 50, 100, 500, 1000, 1500, 2000}, kAttemptsBefore, 300}},
    {"empty file", "", {kNoNames, {1, 1, 1, 1, 1, 1, 1}, kAttemptsBefore, 300}},
    {"comments before, between and after",
     Join(std::vector<std::string>{";head", ";", "Fen", ";between name and threshold", "0",
                                   "Zehlicka", ";x", "50"} +
          std::vector<std::string>(kDefaultLines.begin() + 4, kDefaultLines.begin() + 15) +
          std::vector<std::string>{";between settings", "DEL=300", ";tail", ";tail 2"}),
     {kDefaultNames, kDefaultThresholdsReadBack, 13, 301}},
    {"a comment that ends the file is read as the threshold it stands for",
     Join(DefaultLines(13)) + ";25 00",
     {kDefaultNames, {1, 51, 101, 501, 1001, 1501, 2501}, kAttemptsBefore, 300}},
    {"a comment that ends the file is read as the name it stands for",
     Join(DefaultLines(12) + std::vector<std::string>{";comment at the end"}),
     {{"Fen", "Zehlicka", "Radio", "Friteza", "Vysavac", "Hi-Fi veza", ";comment a"},
      {1, 51, 101, 501, 1001, 1501, 1502},
      kAttemptsBefore,
      300}},
    {"short file: empty names, thresholds 1 repaired",
     Join({"Fen", "5"}),
     {{"Fen", "", "", "", "", "", ""}, {6, 7, 8, 9, 10, 11, 12}, kAttemptsBefore, 300}},
    {"ordering repair; equal thresholds stay equal",
     Join({"a", "0", "b", "50", "c", "40", "d", "100", "e", "100", "f", "-5", "g", "200"}),
     {{"a", "b", "c", "d", "e", "f", "g"}, {1, 51, 52, 101, 101, 102, 201}, kAttemptsBefore, 300}},
    {"ordering repair of 32767 stays 32767",
     Join({"a", "0", "b", "99999", "c", "5", "d", "32766", "e", "-99999", "f", "1", "g", "2"}),
     {{"a", "b", "c", "d", "e", "f", "g"},
      {1, 32767, 32767, 32767, 32767, 32767, 32767},
      kAttemptsBefore,
      300}},
    {"names cut to 10 characters",
     Join(std::vector<std::string>{"Fen is great!!!", "0", "Hi-Fi veza", "50", "123456789012345",
                                   "100"} +
          DefaultLinesFrom(6)),
     {{"Fen is gre", "Hi-Fi veza", "1234567890", "Friteza", "Vysavac", "Hi-Fi veza", "Satelit"},
      kDefaultThresholdsReadBack,
      13,
      301}},
    {"keys are exact and in the first column; the last setting wins",
     Join(DefaultLines(14) + std::vector<std::string>{"pok=5", " POK=6", "DEL =7", "Pok=8",
                                                      "POK=20", "XYZ", "", "POK=3", "DEL=$10"}),
     {kDefaultNames, kDefaultThresholdsReadBack, 4, 17}},
    {"a key among the ladder lines is a name or a threshold",
     Join(std::vector<std::string>{"POK=5", "DEL=9"} + DefaultLinesFrom(2)),
     {{"POK=5", "Zehlicka", "Radio", "Friteza", "Vysavac", "Hi-Fi veza", "Satelit"},
      {10, 51, 101, 501, 1001, 1501, 2001},
      13,
      301}},
    {"a blank before the semicolon is data; an empty line is data",
     Join(std::vector<std::string>{" ;x", "", "", "50"} + DefaultLinesFrom(4)),
     {{" ;x", "", "Radio", "Friteza", "Vysavac", "Hi-Fi veza", "Satelit"},
      {1, 51, 101, 501, 1001, 1501, 2001},
      13,
      301}},
    {"CR alone ends a line",
     Join(kDefaultLines, "\r"),
     {kDefaultNames, kDefaultThresholdsReadBack, 13, 301}},
    {"LF alone is an ordinary character: the file is one line",
     Join(kDefaultLines, "\n"),
     {{"Fen\n0\nZehl", "", "", "", "", "", ""}, {1, 1, 1, 1, 1, 1, 1}, kAttemptsBefore, 300}},
    {"mixed line ends; CR LF LF leaves the second LF in the next line",
     "Fen\r0\r\nZe\nhlicka\r\n50\r\n\nRadio\r100\r\n" + Join(DefaultLinesFrom(6)),
     {{"Fen", "Ze\nhlicka", "\nRadio", "Friteza", "Vysavac", "Hi-Fi veza", "Satelit"},
      kDefaultThresholdsReadBack,
      13,
      301}},
    {"Ctrl-Z ends the text",
     Join(DefaultLines(8)) + "\x1A" + Join(DefaultLinesFrom(8)),
     {{"Fen", "Zehlicka", "Radio", "Friteza", "", "", ""},
      {1, 51, 101, 501, 502, 503, 504},
      kAttemptsBefore,
      300}},
    {"Ctrl-Z within a line ends it and the text",
     Join(DefaultLines(14)) + "POK=12\x1A"
                              "3\r\nDEL=1\r\n",
     {kDefaultNames, kDefaultThresholdsReadBack, 13, 300}},
    {"a line is 255 characters; the rest is skipped",
     Join({std::string(300, 'x'), std::string(254, ' ') + "1" + std::string(45, '2'), "b", "50"}),
     {{"xxxxxxxxxx", "b", "", "", "", "", ""}, {2, 51, 52, 53, 54, 55, 56}, kAttemptsBefore, 300}},
    {"bytes of any value are kept in names",
     Join({std::string("F\0\xFFn\x1B", 5), "0"}),
     {{std::string("F\0\xFFn\x1B", 5), "", "", "", "", "", ""},
      {1, 1, 1, 1, 1, 1, 1},
      kAttemptsBefore,
      300}},
};

// GoogleTest finds this overload through the type's namespace and prints the case's name;
// otherwise it would fall back to dumping the bytes of the struct.
void PrintTo(const ConfigCase& c, std::ostream* os) {
  *os << c.name;
}

// The suite shares its name with the function it tests, so that function is called with its
// namespace in front.
class LoadConfig : public ::testing::TestWithParam<ConfigCase> {};

// The four results are compared separately and without stopping, so one failing case shows
// everything that went wrong. A shifted line, for instance, usually disturbs both names and
// thresholds.
TEST_P(LoadConfig, Reads) {
  const ConfigCase& c = GetParam();
  const Loaded loaded = LoadFrom(c.bytes);
  EXPECT_EQ(loaded.names, c.expected.names);
  EXPECT_EQ(loaded.thresholds, c.expected.thresholds);
  EXPECT_EQ(loaded.attempts, c.expected.attempts);
  EXPECT_EQ(loaded.delay, c.expected.delay);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "Ctrl-Z ends the
// text" becomes "Ctrl_Z_ends_the_text".
INSTANTIATE_TEST_SUITE_P(Fixtures, LoadConfig, ::testing::ValuesIn(kConfigCases),
                         [](const auto& test) {
                           std::string name;
                           // The cast below is needed because isalnum is undefined for negative
                           // values other than EOF, which a plain char can hold.
                           for (const char* p = test.param.name; *p != 0; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Lines of every length around the reading buffer's size, so that a line end
// falls on each side of a buffer boundary and CR and LF are split between two
// reads.
TEST(LoadConfigLineEnds, HoldAcrossEveryReadBoundary) {
  // Each step moves all later line ends by one byte. Lengths above 255 also make the skipped part
  // of an overlong line cross a boundary.
  for (std::size_t length = 100; length <= 300; ++length) {
    const Loaded loaded =
        LoadFrom(Join(std::vector<std::string>{std::string(length, 'x')} + DefaultLinesFrom(1)));
    // A LF left over from a split pair would make this "\nZehlicka", and one counted as a line of
    // its own would shift the names and thresholds.
    EXPECT_EQ(loaded.names[1], "Zehlicka") << length;
    EXPECT_EQ(loaded.thresholds, kDefaultThresholdsReadBack) << length;
    // DEL= counts only in the first column, so a stray LF before it would leave the delay at 300.
    EXPECT_EQ(loaded.delay, 301) << length;
  }
}

// Only a regular file is read: a device, a pipe or a socket named palom.dat is
// no file, as a missing one is (and opening a pipe must not wait for a writer).
TEST(LoadConfigFileKinds, AnythingButARegularFileIsNoFile) {
  // These values also rule out that the file was opened and found empty: /dev/null read as a file
  // would give seven thresholds of 1.
  const std::array<std::int16_t, 7> built_in = {0, 50, 100, 500, 1000, 1500, 2000};
  const std::vector<std::pair<const char*, std::function<void(const TempDir&)>>> kinds = {
      {"a symlink to /dev/zero",
       [](const TempDir& dir) {
         ASSERT_EQ(::symlink("/dev/zero", dir.File("palom.dat").c_str()), 0);
       }},
      {"a symlink to /dev/null",
       [](const TempDir& dir) {
         ASSERT_EQ(::symlink("/dev/null", dir.File("palom.dat").c_str()), 0);
       }},
      {"a FIFO", [](const TempDir& dir) { ::mkfifo(dir.File("palom.dat").c_str(), 0644); }},
      {"a socket",
       [](const TempDir& dir) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = dir.File("palom.dat");
         // The path must fit the fixed array of the address with a byte to spare for its
         // terminating zero.
         ASSERT_LT(path.size(), sizeof address.sun_path);
         // This copy writes no terminator; the zero comes from the value-initialised address.
         path.copy(address.sun_path, path.size());
         // Binding is what creates the socket's entry in the directory, and the entry stays there
         // after the descriptor is closed.
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
       }},
  };
  for (const auto& [what, prepare] : kinds) {
    const Loaded loaded = LoadIn(prepare);
    EXPECT_EQ(loaded.thresholds, built_in) << what;
    EXPECT_EQ(loaded.delay, 300) << what;
  }
}

// A file of any size is read up to its first MiB, and its text ends there.
TEST(LoadConfigFileKinds, AHugeFileIsReadUpToItsFirstMebibyte) {
  const std::string ladder = Join(DefaultLines(14));
  // What the ladder leaves of 1048576 bytes.
  const std::size_t room = (std::size_t{1} << 20) - ladder.size();
  // Comment lines up to the last byte read, then settings that come too late.
  const std::string filler = std::string(";").append(room - 3, 'x').append("\r\n");
  const Loaded loaded = LoadIn([&](const TempDir& dir) {
    // The filler loses its last 8 bytes and "\r\nDEL=7\r\n" adds 9, so the first MiB ends right
    // after the CR behind DEL=7, and its LF is the first byte beyond. The CR alone ends that line,
    // giving 7 + 1 = 8; had DEL=9 been read as well, the delay would be 10.
    dir.Write("palom.dat", ladder + filler.substr(0, room - 8) + "\r\nDEL=7\r\n" + "DEL=9\r\n");
    // And a sparse tail of many gigabytes that is never read.
    std::filesystem::resize_file(dir.File("palom.dat"), std::uintmax_t{64} << 30);
  });
  EXPECT_EQ(loaded.thresholds, kDefaultThresholdsReadBack);
  EXPECT_EQ(loaded.delay, 8) << "the DEL= line within the first MiB is read, the next is not";
}

// A palom.dat carried over from a DOS disk has its name in capitals, or in
// whatever case a copy tool gave it: DOS saw the same file under every case.
TEST(LoadConfigFileName, IsFoundWhateverTheCaseOfItsLetters) {
  // No name or threshold here matches the built-in ladder, so a file that was not found cannot
  // pass for one that was.
  const std::string ladder =
      Join({"A", "0", "B", "10", "C", "20", "D", "30", "E", "40", "F", "50", "G", "60", "POK=3"});
  const Loaded expected{{"A", "B", "C", "D", "E", "F", "G"}, {1, 11, 21, 31, 41, 51, 61}, 4, 300};
  for (const char* name : {"palom.dat", "PALOM.DAT", "Palom.Dat", "pAlOm.dAt"}) {
    const Loaded loaded = LoadFrom(ladder, name);
    EXPECT_EQ(loaded.names, expected.names) << name;
    EXPECT_EQ(loaded.thresholds, expected.thresholds) << name;
    EXPECT_EQ(loaded.attempts, expected.attempts) << name;
  }
  // Names that only look alike are other files.
  for (const char* name : {"palom.dat ", "palom.da", "palom_dat", "PALOM.DAT.new"}) {
    // The built-in names show that the file was not taken.
    EXPECT_EQ(LoadFrom(ladder, name).names, kDefaultNames) << name;
  }
}

TEST(LoadConfigFileName, OfSeveralThatDifferInCaseTakesTheExactOneElseTheFirstInByteOrder) {
  // A one-line file sets just the first name, which then tells which file was read. The test needs
  // a file system that keeps names differing in case apart.
  const std::string lower = Join({"lower"});
  const std::string title = Join({"title"});
  const std::string upper = Join({"upper"});
  EXPECT_EQ(LoadFrom(lower, "palom.dat", {{"PALOM.DAT", upper}, {"Palom.Dat", title}}).names[0],
            "lower");
  // Capitals come before small letters in byte order, so "PALOM.DAT" precedes "Palom.Dat" at the
  // second letter, and "Palom.Dat" precedes "pALOM.DAT" at the first. The winner is the file
  // written first here and the one written last in the next check, so the order of creation does
  // not decide.
  EXPECT_EQ(LoadFrom(title, "Palom.Dat", {{"PALOM.DAT", upper}}).names[0], "upper");
  EXPECT_EQ(LoadFrom(title, "Palom.Dat", {{"pALOM.DAT", lower}}).names[0], "title");
}

}  // namespace
