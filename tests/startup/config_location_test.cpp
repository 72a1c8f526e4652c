// Where palom.dat lives: beside the program when it is there or the player may
// create files there, otherwise in the player's own settings directory.

#include "startup/config_location.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/game_state.hpp"
#include "game/scoring.hpp"
#include "host/posix/posix_files.hpp"
#include "host/posix/user_config_home.hpp"
#include "host/sim/faulty_files.hpp"
#include "platform/pc.hpp"
#include "startup/config.hpp"
#include "startup/temp_dir.hpp"
#include "support/run_game.hpp"

namespace {

using palominka::gameState;
using testing_support::RunGame;
using testing_support::RunOnMachine;
using testing_support::TempDir;

const std::string kDefaultFile =
    "Fen\r\n0\r\nZehlicka\r\n50\r\nRadio\r\n100\r\nFriteza\r\n500\r\nVysavac\r\n1000\r\n"
    "Hi-Fi veza\r\n1500\r\nSatelit\r\n2000\r\nPOK=12\r\nDEL=300\r\n";
// A ladder that says which file was read: POK=3 gives 4 attempts.
const std::string kBesideProgram =
    "A\r\n0\r\nB\r\n1\r\nC\r\n2\r\nD\r\n3\r\nE\r\n4\r\nF\r\n5\r\nG\r\n6\r\nPOK=3\r\n";

// The attempts that a start reads from whichever palom.dat it finds.
int AttemptsReadAtStartWith(sim::SimOptions options) {
  RunOnMachine(
      [] {
        palominka::ZeroFillGlobals();
        palominka::FindProgramDir();
        palominka::LoadConfig();
        pc::ExitProgram(0);
      },
      std::move(options));
  return gameState.attemptsLeft;
}

// A program directory and a home of the player's, side by side.
struct Install {
  TempDir root;
  std::string program_dir = root.File("bin");
  std::string config_home = root.File("home/.config");
  std::string player_file = config_home + "/palominka/palom.dat";
  host::PosixFiles real;
  sim::FaultyFiles files{real};

  Install() { std::filesystem::create_directory(program_dir); }

  // As the player who may not write the program's directory.
  sim::SimOptions Options(std::vector<std::string> arguments) {
    files.RefuseCreatingFiles();
    sim::SimOptions options;
    options.program_path = program_dir + "/palominka";
    options.files = &files;
    options.user_config_home = config_home;
    options.arguments = std::move(arguments);
    return options;
  }
  int AttemptsReadAtStart() { return AttemptsReadAtStartWith(Options({})); }
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ConfigLocation, ReadOnlyInstallWritesAndReadsThePlayersOwnFile) {
  Install install;
  const sim::SimResult result = RunGame(install.Options({"/d"}));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error_output, "");
  EXPECT_NE(result.line_output.find("Vytvaram default subor PALOM.DAT\n"), std::string::npos);
  EXPECT_EQ(Read(install.player_file), kDefaultFile);
  EXPECT_FALSE(std::filesystem::exists(install.program_dir + "/palom.dat"));
  // Made on demand, the player's alone.
  struct stat st {};
  ASSERT_EQ(::stat((install.config_home + "/palominka").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(install.AttemptsReadAtStart(), 13) << "POK=12 reads as 13";
}

TEST(ConfigLocation, APalomDatBesideTheProgramStillWins) {
  // In any case of its letters, as DOS saw one file under every case.
  for (const char* name : {"palom.dat", "PALOM.DAT", "Palom.Dat"}) {
    Install install;
    ASSERT_EQ(RunGame(install.Options({"/d"})).exit_code, 0);
    const std::string beside = install.program_dir + "/" + name;
    std::ofstream(beside, std::ios::binary) << kBesideProgram;
    EXPECT_EQ(install.AttemptsReadAtStart(), 4) << name;
    // /d then replaces that one, as under DOS, and leaves the player's alone.
    std::ofstream(install.player_file, std::ios::binary) << kBesideProgram;
    ASSERT_EQ(RunGame(install.Options({"/d"})).exit_code, 0) << name;
    EXPECT_EQ(Read(beside), kDefaultFile) << name;
    EXPECT_EQ(Read(install.player_file), kBesideProgram) << name;
  }
}

TEST(ConfigLocation, WithNoPlaceOfThePlayersOwnTheProgramsDirectoryStays) {
  Install install;
  sim::SimOptions options = install.Options({"/d"});
  options.user_config_home.clear();
  EXPECT_EQ(RunGame(std::move(options)).exit_code, 0);  // root may write there all the same
  EXPECT_EQ(Read(install.program_dir + "/palom.dat"), kDefaultFile);
}

TEST(ConfigLocation, AFolderThatCannotBeMadeIsARunTimeError) {
  struct Case {
    host::FileError failure;
    int error;
    const char* text;
  };
  for (const Case& c : {Case{host::FileError::kAccessDenied, 5, "File access denied"},
                        Case{host::FileError::kNoSuchDirectory, 3, "Path not found"}}) {
    Install install;
    install.files.FailMakeDirectories(c.failure);
    const sim::SimResult result = RunGame(install.Options({"/d"}));
    EXPECT_EQ(result.exit_code, c.error);
    EXPECT_EQ(result.error_output, "Runtime error " + std::to_string(c.error) + ": " + c.text +
                                       ": " + install.player_file + "\n");
  }
  // A file where the folder should be.
  Install install;
  std::filesystem::create_directories(install.config_home);
  std::ofstream(install.config_home + "/palominka") << "x";
  const sim::SimResult result = RunGame(install.Options({"/d"}));
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.error_output, "Runtime error 3: Path not found: " + install.player_file + "\n");
}

// A copy installed in the games directory it was built for, under a staging
// root, with its system-wide folder; the runner may write everywhere, as root
// may.
struct SystemInstall {
  TempDir root;
  std::string program_dir = root.path() + PALOMINKA_INSTALLED_GAMES_DIR;
  std::string system_file = root.path() + PALOMINKA_SYSTEM_CONFIG_DIR "palom.dat";
  std::string config_home = root.File("home/.config");
  std::string own_file = config_home + "/palominka/palom.dat";

  SystemInstall() {
    std::filesystem::create_directories(program_dir);
    std::filesystem::create_directories(std::filesystem::path(system_file).parent_path());
  }
  sim::SimOptions Options(std::vector<std::string> arguments) {
    sim::SimOptions options;
    options.program_path = program_dir + "palominka";
    options.user_config_home = config_home;
    options.arguments = std::move(arguments);
    return options;
  }
  int AttemptsReadAtStart() { return AttemptsReadAtStartWith(Options({})); }
};

// A ladder whose POK= line says which file was read: POK=n gives n + 1.
std::string LadderWithAttempts(int attempts) {
  return "A\r\n0\r\nB\r\n1\r\nC\r\n2\r\nD\r\n3\r\nE\r\n4\r\nF\r\n5\r\nG\r\n6\r\nPOK=" +
         std::to_string(attempts) + "\r\n";
}

TEST(InstalledCopy, ReadsThePlayersOwnThenBesideTheProgramThenTheSystemWideFile) {
  const struct {
    const char* name;
    bool own, beside, system;
    int attempts;  // what the start reads
  } cases[] = {
      {"only the system-wide file", false, false, true, 31},
      {"the player's own beside the system-wide", true, false, true, 11},
      {"the player's own beside an old file next to the program", true, true, true, 11},
      {"a file next to the program and the system-wide", false, true, true, 21},
      {"none at all: the built-in ladder", false, false, false, 0},
  };
  for (const auto& c : cases) {
    SystemInstall install;
    if (c.own) {
      std::filesystem::create_directories(std::filesystem::path(install.own_file).parent_path());
      std::ofstream(install.own_file, std::ios::binary) << LadderWithAttempts(10);
    }
    if (c.beside)
      std::ofstream(install.program_dir + "palom.dat", std::ios::binary) << LadderWithAttempts(20);
    if (c.system) std::ofstream(install.system_file, std::ios::binary) << LadderWithAttempts(30);
    EXPECT_EQ(install.AttemptsReadAtStart(), c.attempts) << c.name;
  }
}

// Root may write the games directory, yet /d writes root's own file there;
// only --system writes the system-wide one.
TEST(InstalledCopy, DefaultFileNeverGoesBesideTheProgram) {
  {
    SystemInstall install;
    std::ofstream(install.system_file, std::ios::binary) << LadderWithAttempts(30);
    const sim::SimResult result = RunGame(install.Options({"/d"}));
    EXPECT_EQ(result.exit_code, 0) << result.error_output;
    EXPECT_EQ(Read(install.own_file), kDefaultFile);
    EXPECT_EQ(Read(install.system_file), LadderWithAttempts(30));
    EXPECT_FALSE(std::filesystem::exists(install.program_dir + "palom.dat"));
  }
  {
    SystemInstall install;
    std::ofstream(install.system_file, std::ios::binary) << LadderWithAttempts(30);
    const sim::SimResult result = RunGame(install.Options({"--system", "/d"}));
    EXPECT_EQ(result.exit_code, 0) << result.error_output;
    EXPECT_EQ(Read(install.system_file), kDefaultFile);
    EXPECT_FALSE(std::filesystem::exists(install.own_file));
    EXPECT_FALSE(std::filesystem::exists(install.program_dir + "palom.dat"));
  }
}

// The installed system-wide ladder is the game's own: a player without a
// file of their own plays as if there were none at all.
TEST(InstalledCopy, TheSystemWideLadderReadsAsTheBuiltInOne) {
  SystemInstall install;
  gameState.attemptsLeft = -5;
  install.AttemptsReadAtStart();
  const auto built_in = palominka::PrizeLadder;
  const auto built_in_state = gameState;
  std::filesystem::copy_file(PALOMINKA_SYSTEM_LADDER, install.system_file);
  install.AttemptsReadAtStart();
  EXPECT_EQ(palominka::PrizeLadder.names, built_in.names);
  EXPECT_EQ(palominka::PrizeLadder.thresholds, built_in.thresholds);
  EXPECT_EQ(gameState.attemptsLeft, built_in_state.attemptsLeft);
  EXPECT_EQ(gameState.spinDelayMs, built_in_state.spinDelayMs);
  EXPECT_EQ(gameState.spinDelayMs, 300);
}

TEST(InstalledCopy, ACopyElsewhereKeepsTheDosRule) {
  TempDir dir;
  sim::SimOptions options;
  options.program_path = dir.File("palominka");
  options.user_config_home = dir.File("home");
  options.arguments = {"--system", "/d"};
  EXPECT_EQ(RunGame(std::move(options)).exit_code, 0);
  EXPECT_EQ(dir.Read("palom.dat"), kDefaultFile);
}

TEST(UserConfigHome, FollowsTheXdgRules) {
  struct Case {
    const char* xdg_config_home;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/srv/cfg", "/home/p", "/srv/cfg"},
      {"/srv/cfg//", "/home/p", "/srv/cfg"},
      {nullptr, "/home/p", "/home/p/.config"},
      {"", "/home/p/", "/home/p/.config"},
      {"relative/cfg", "/home/p", "/home/p/.config"},  // relative values are ignored
      {nullptr, "/", "/.config"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {nullptr, "home", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::UserConfigHomeFrom(c.xdg_config_home, c.home), c.expected)
        << (c.xdg_config_home ? c.xdg_config_home : "(unset)") << " "
        << (c.home ? c.home : "(unset)");
}

}  // namespace
