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
  // The attempts that a start reads from whichever palom.dat it finds.
  int AttemptsReadAtStart() {
    RunOnMachine(
        [] {
          palominka::ZeroFillGlobals();
          palominka::FindProgramDir();
          palominka::LoadConfig();
          pc::ExitProgram(0);
        },
        Options({}));
    return gameState.attemptsLeft;
  }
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
