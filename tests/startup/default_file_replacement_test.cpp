// How /d replaces palom.dat on the real file system: never half-written, not
// through a name planted beside it, keeping what the old file was (its
// permission bits, a symlink to it), in place where only the file may be
// written, and safely while other runs do the same; and the program's own file
// read through the running program.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/posix/posix_files.hpp"
#include "host/sim/faulty_files.hpp"
#include "startup/temp_dir.hpp"
#include "support/run_game.hpp"

namespace {

using testing_support::RunGame;
using testing_support::TempDir;

const std::string kOldFile = "Stary\r\n1\r\n";
const std::string kDefaultFile =
    "Fen\r\n0\r\nZehlicka\r\n50\r\nRadio\r\n100\r\nFriteza\r\n500\r\nVysavac\r\n1000\r\n"
    "Hi-Fi veza\r\n1500\r\nSatelit\r\n2000\r\nPOK=12\r\nDEL=300\r\n";

// Runs /d with the program in `dir`; returns its exit code.
int WriteDefaultFile(const TempDir& dir, host::Files* files = nullptr) {
  sim::SimOptions options;
  options.program_path = dir.ProgramPath();
  options.arguments = {"/d"};
  options.files = files;
  return RunGame(std::move(options)).exit_code;
}

// Runs `body` in a child process, as the user nobody when this is root (root
// writes wherever it likes); returns the child's exit status, or -1.
int InChildProcess(const std::function<int()>& body, bool drop_root) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (drop_root && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(DefaultFileReplacement, KeepsThePermissionBitsOfTheOldFile) {
  for (const mode_t mode : {0600, 0640, 0666}) {
    TempDir dir;
    dir.Write("palom.dat", kOldFile);
    ASSERT_EQ(::chmod(dir.File("palom.dat").c_str(), mode), 0);
    EXPECT_EQ(WriteDefaultFile(dir), 0);
    EXPECT_EQ(dir.Read("palom.dat"), kDefaultFile);
    EXPECT_EQ(ModeOf(dir.File("palom.dat")), mode);
  }
}

TEST(DefaultFileReplacement, ReplacesTheFileASymlinkPointsToAndKeepsTheLink) {
  TempDir dir;
  TempDir elsewhere;
  elsewhere.Write("prizes.dat", kOldFile);
  ASSERT_EQ(::symlink(elsewhere.File("prizes.dat").c_str(), dir.File("palom.dat").c_str()), 0);
  EXPECT_EQ(WriteDefaultFile(dir), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("palom.dat")));
  EXPECT_EQ(elsewhere.Read("prizes.dat"), kDefaultFile);
  EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"prizes.dat"});
}

// Earlier versions wrote to palom.dat.new: a symlink planted there must not
// lead the writing anywhere.
TEST(DefaultFileReplacement, LeavesANamePlantedBesideItAlone) {
  TempDir dir;
  TempDir victim;
  victim.Write("precious", "keep me");
  dir.Write("palom.dat", kOldFile);
  ASSERT_EQ(::symlink(victim.File("precious").c_str(), dir.File("palom.dat.new").c_str()), 0);
  EXPECT_EQ(WriteDefaultFile(dir), 0);
  EXPECT_EQ(dir.Read("palom.dat"), kDefaultFile);
  EXPECT_EQ(victim.Read("precious"), "keep me");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("palom.dat.new")));
}

// Where the player may write palom.dat but not its directory, DOS replaced the
// file all the same: it is rewritten in place, and on a failure its old
// contents come back.
TEST(DefaultFileReplacement, RewritesAWritableFileInAReadOnlyDirectory) {
  struct Case {
    const char* what;
    bool disk_fills;
    int exit_code;
    const std::string& left;
  };
  for (const Case& c : {Case{"replaced", false, 0, kDefaultFile},
                        Case{"disk full on the way", true, 101, kOldFile}}) {
    TempDir dir;
    dir.Write("palom.dat", kOldFile);
    ASSERT_EQ(::chmod(dir.File("palom.dat").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const int code = InChildProcess(
        [&] {
          host::PosixFiles real;
          sim::FaultyFiles files(real);
          if (c.disk_fills) files.FailWriteAfter(40, host::FileError::kDiskFull);
          return WriteDefaultFile(dir, &files);
        },
        true);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(code, c.exit_code) << c.what;
    EXPECT_EQ(dir.Read("palom.dat"), c.left) << c.what;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"palom.dat"}) << c.what;
  }
}

// A read-only directory without palom.dat: there is nowhere to create it.
TEST(DefaultFileReplacement, RefusedInAReadOnlyDirectoryWithoutTheFile) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const int code = InChildProcess([&] { return WriteDefaultFile(dir); }, true);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(code, 5);
  EXPECT_TRUE(dir.Names().empty());
}

// Sixteen runs at once, twenty times over, and a reader all the while: every
// run succeeds and the reader sees only the whole old or the whole new file.
TEST(DefaultFileReplacement, ConcurrentRunsAllSucceedAndReadersSeeWholeFiles) {
  constexpr int kRounds = 20;
  constexpr int kRuns = 16;
  TempDir dir;
  int reads = 0;
  for (int round = 0; round < kRounds; ++round) {
    dir.Write("palom.dat", kOldFile);
    std::vector<pid_t> runs;
    for (int i = 0; i < kRuns; ++i) {
      const pid_t child = ::fork();
      if (child == 0) ::_exit(WriteDefaultFile(dir));
      ASSERT_GT(child, 0);
      runs.push_back(child);
    }
    int finished = 0;
    std::vector<int> codes;
    while (finished < kRuns) {
      const std::string seen = dir.Read("palom.dat");
      ++reads;
      ASSERT_TRUE(seen == kOldFile || seen == kDefaultFile) << "round " << round << ": " << seen;
      int status = 0;
      const pid_t done = ::waitpid(-1, &status, WNOHANG);
      if (done > 0) {
        ++finished;
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      }
    }
    EXPECT_EQ(codes, std::vector<int>(kRuns, 0)) << "round " << round;
    EXPECT_EQ(dir.Read("palom.dat"), kDefaultFile);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"palom.dat"});
  }
  EXPECT_GT(reads, kRounds);
}

// The running program's own file is read through /proc/self/exe: its path
// may be gone (a package upgrade deleted or replaced it) and the logo is still
// there to read.
TEST(ProgramFileReadThrough, ServesAPathThatIsGoneFromTheRunningProgram) {
  TempDir dir;
  dir.Write("palominka", "the program as it was");
  host::PosixFiles files;
  files.ReadThrough(dir.File("palominka"), "/proc/self/exe");
  ASSERT_EQ(::unlink(dir.File("palominka").c_str()), 0);
  std::uint64_t size = 0;
  ASSERT_EQ(files.FindSize(dir.File("palominka"), &size), host::FileError::kNone);
  struct stat own {};
  ASSERT_EQ(::stat("/proc/self/exe", &own), 0);
  EXPECT_EQ(size, static_cast<std::uint64_t>(own.st_size));
  int handle = -1;
  ASSERT_EQ(files.Open(dir.File("palominka"), host::Files::Mode::kRead, &handle),
            host::FileError::kNone);
  char magic[4] = {};
  std::size_t delivered = 0;
  EXPECT_EQ(files.Read(handle, magic, sizeof magic, &delivered), host::FileError::kNone);
  EXPECT_EQ(std::string(magic, delivered),
            "\x7f"
            "ELF");
  EXPECT_EQ(files.Close(handle), host::FileError::kNone);
  // Any other path is what it is.
  EXPECT_EQ(files.FindSize(dir.File("other"), &size), host::FileError::kNotFound);
}

}  // namespace
