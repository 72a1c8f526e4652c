#pragma once
// File services as DOS offered them, with DOS error numbers as results.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// DOS error numbers; they are also the exit codes of a run-time error.
namespace dos_error {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
}  // namespace dos_error

class Files {
 public:
  // kRead opens an existing regular file; anything else (a directory, a
  // device, a pipe) is no file to read. kCreate starts a file that replaces
  // `path` when it is closed, and only then: until that, whoever reads `path`
  // sees the old file. A read-only `path` is not replaced.
  enum class Mode { kRead, kCreate };
  virtual ~Files() = default;

  // Every call returns a DOS error number, 0 on success.
  virtual int Open(const std::string& path, Mode mode, int* handle) = 0;
  virtual int Read(int handle, void* buffer, std::size_t count, std::size_t* delivered) = 0;
  virtual int Write(int handle, const void* data, std::size_t count) = 0;
  virtual int Seek(int handle, std::uint64_t position) = 0;
  // A created file takes the place of the old one now; when that fails, the
  // old file is left as it was.
  virtual int Close(int handle) = 0;
  // Closes a created file without putting it in place: the old file stays.
  virtual int Discard(int handle) = 0;
  // The size recorded in the directory entry of `path`.
  virtual int FindSize(const std::string& path, std::uint64_t* size) = 0;
  // Whether the user running the program may create files in `directory` ("" is
  // the current one). A question, not an attempt: nothing is created.
  virtual bool MayCreateIn(const std::string& directory) = 0;
  // Creates `directory` and every missing directory above it, each readable by
  // its owner only; a directory that is already there is no error.
  virtual int MakeDirectories(const std::string& directory) = 0;
  // The names of the entries of `directory` ("" for the current one), "." and
  // ".." left out, in no particular order; none when it cannot be read.
  virtual std::vector<std::string> EntryNames(const std::string& directory) = 0;
};

}  // namespace host
