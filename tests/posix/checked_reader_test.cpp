// The one reader of whole files: regular files only, never blocking, never
// past its cap, whatever lies at the path.

#include "host/posix/checked_reader.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "startup/temp_dir.hpp"

namespace {

using host::ReadFailure;
using testing_support::TempDir;

TEST(CheckedReader, ReadsOnlyARegularFileWithinItsCap) {
  TempDir dir;
  const std::string path = dir.File("file");
  const struct {
    const char* kind;
    std::function<void()> make;
    std::size_t cap;
    ReadFailure failure;
  } cases[] = {
      {"a regular file", [&] { dir.Write("file", "abc\r\n"); }, 5, ReadFailure::kNone},
      {"an empty file", [&] { dir.Write("file", ""); }, 0, ReadFailure::kNone},
      {"a file one byte over", [&] { dir.Write("file", "abc\r\n"); }, 4, ReadFailure::kTooLarge},
      {"a 100 MB file",
       [&] {
         dir.Write("file", "x");
         std::filesystem::resize_file(path, 100 << 20);
       },
       1 << 20, ReadFailure::kTooLarge},
      // Refused by its size alone: holding it would exhaust memory first.
      {"a sparse file of 1 TiB",
       [&] {
         dir.Write("file", "x");
         std::filesystem::resize_file(path, std::uintmax_t{1} << 40);
       },
       1 << 20, ReadFailure::kTooLarge},
      {"nothing", [] {}, 5, ReadFailure::kCannotOpen},
      {"a directory", [&] { std::filesystem::create_directory(path); }, 5,
       ReadFailure::kNotRegular},
      {"a FIFO without a writer", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, 5,
       ReadFailure::kNotRegular},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); }, 5,
       ReadFailure::kNotRegular},
      {"a link to a regular file",
       [&] {
         dir.Write("target", "abc\r\n");
         std::filesystem::create_symlink("target", path);
       },
       5, ReadFailure::kNone},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(path);
    c.make();
    const host::CheckedFile file = host::ReadCheckedFile(path, c.cap);
    EXPECT_EQ(file.failure, c.failure) << c.kind;
    if (!file.ok()) {
      EXPECT_EQ(file.bytes, "") << c.kind;
    } else if (c.cap > 0) {
      EXPECT_EQ(file.bytes, "abc\r\n") << c.kind;
    }
  }
  std::filesystem::remove_all(path);
  EXPECT_TRUE(host::ReadCheckedFile(path, 5).missing());
  EXPECT_TRUE(host::ReadCheckedFile(dir.File("file/under"), 5).missing());
}

// A file whose size says nothing (the kernel's own files say 0) is held to
// the cap by what is read, not by what the directory entry claims.
TEST(CheckedReader, TheCapHoldsWhereTheSizeSaysNothing) {
  const host::CheckedFile whole = host::ReadCheckedFile("/proc/self/status", 1 << 20);
  ASSERT_TRUE(whole.ok()) << whole.Reason();
  EXPECT_NE(whole.bytes.find("Pid:"), std::string::npos);
  EXPECT_EQ(host::ReadCheckedFile("/proc/self/status", 16).failure, ReadFailure::kTooLarge);
}

// The sanitizers reserve the address space that a limit would take away.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PALOMINKA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PALOMINKA_SANITIZED 1
#endif
#endif

// Memory that runs out while a file is read is a failure like the others,
// told in words, not an abort: in a child process whose address space leaves
// no room for the 100 MB asked.
TEST(CheckedReader, RunningOutOfMemoryIsAFailureNotAnAbort) {
#ifdef PALOMINKA_SANITIZED
  GTEST_SKIP() << "a sanitizer's address space leaves no room for a limit";
#else
  TempDir dir;
  dir.Write("big", "x");
  std::filesystem::resize_file(dir.File("big"), 100 << 20);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (16 << 20);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
    const host::CheckedFile file = host::ReadCheckedFile(dir.File("big"), 200 << 20);
    ::_exit(file.failure == ReadFailure::kNoMemory &&
                    file.Reason() == "not enough memory to read it"
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the reader ended the process, signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST(CheckedReader, ReasonsSayWhatWasWrong) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_EQ(host::ReadCheckedFile(dir.File("fifo"), 10).Reason(), "not a regular file");
  dir.Write("big", "0123456789");
  EXPECT_EQ(host::ReadCheckedFile(dir.File("big"), 9).Reason(), "too large");
  EXPECT_EQ(host::ReadCheckedFile(dir.File("none"), 9).Reason(), "No such file or directory");
}

}  // namespace
