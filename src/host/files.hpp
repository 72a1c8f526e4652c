#pragma once
// The host's file services: the operations the DOS file services are built
// on, with failures reported as kinds the platform maps to DOS error numbers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Why a file operation failed, in the file system's own terms. The platform
// turns these into the DOS error numbers the program reports.
enum class FileError : std::uint8_t {
  kNone,
  kNotFound,          // no file of that name
  kNoSuchDirectory,   // a directory on the way is missing, or the name is too long
  kAccessDenied,      // not allowed, read-only, or a directory where a file was wanted
  kTooManyOpenFiles,  // the process or the system has no file left to open
  kBadHandle,         // the handle is not open, or not open for this
  kDiskFull,          // no room (or quota) left for what was written
  kReadError,         // the device failed while reading
  kWriteError,        // the device failed while writing
  kLinkRefused,       // a link that another user made in a shared folder: not followed
};

class Files {
 public:
  // kRead opens an existing regular file; anything else (a directory, a
  // device, a pipe) is no file to read. kCreate starts a file that replaces
  // `path` when it is closed, and only then: until that, whoever reads `path`
  // sees the old file. A read-only `path` is not replaced.
  enum class Mode { kRead, kCreate };
  virtual ~Files() = default;

  // Every call returns kNone on success.
  virtual FileError Open(const std::string& path, Mode mode, int* handle) = 0;
  virtual FileError Read(int handle, void* buffer, std::size_t count, std::size_t* delivered) = 0;
  virtual FileError Write(int handle, const void* data, std::size_t count) = 0;
  virtual FileError Seek(int handle, std::uint64_t position) = 0;
  // A created file takes the place of the old one now; when that fails, the
  // old file is left as it was.
  virtual FileError Close(int handle) = 0;
  // Closes a created file without putting it in place: the old file stays.
  virtual FileError Discard(int handle) = 0;
  // The size recorded in the directory entry of `path`.
  virtual FileError FindSize(const std::string& path, std::uint64_t* size) = 0;
  // Whether the user running the program may create files in `directory` ("" is
  // the current one). A question, not an attempt: nothing is created.
  virtual bool MayCreateIn(const std::string& directory) = 0;
  // Creates `directory` and every missing directory above it, each readable by
  // its owner only; a directory that is already there is no error.
  virtual FileError MakeDirectories(const std::string& directory) = 0;
  // The names of the entries of `directory` ("" for the current one), "." and
  // ".." left out, in no particular order; none when it cannot be read.
  virtual std::vector<std::string> EntryNames(const std::string& directory) = 0;
};

}  // namespace host
