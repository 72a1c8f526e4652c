#pragma once
// File services as DOS offered them, with DOS error numbers as results.

#include <cstddef>
#include <cstdint>
#include <string>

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
  enum class Mode { kRead, kCreate };
  virtual ~Files() = default;

  // Every call returns a DOS error number, 0 on success.
  virtual int Open(const std::string& path, Mode mode, int* handle) = 0;
  virtual int Read(int handle, void* buffer, std::size_t count, std::size_t* delivered) = 0;
  virtual int Write(int handle, const void* data, std::size_t count) = 0;
  virtual int Seek(int handle, std::uint64_t position) = 0;
  virtual int Close(int handle) = 0;
  // Replaces `to` by `from` in one step; a read-only `to` is not replaced.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // The size recorded in the directory entry of `path`.
  virtual int FindSize(const std::string& path, std::uint64_t* size) = 0;
  // Whether the user running the program may create files in `directory` ("" is
  // the current one). A question, not an attempt: nothing is created.
  virtual bool MayCreateIn(const std::string& directory) = 0;
  // Creates `directory` and every missing directory above it, each readable by
  // its owner only; a directory that is already there is no error.
  virtual int MakeDirectories(const std::string& directory) = 0;
};

}  // namespace host
