#pragma once
// File services for tests that pass every call on to other file services,
// except for the faults they are told to make: an open, a read after some
// bytes, a write after some bytes, or a close that fails with a given kind
// of failure. They also count the opens, so a test can tell that a file
// was never looked at.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/files.hpp"

namespace sim {

class FaultyFiles : public host::Files {
 public:
  explicit FaultyFiles(host::Files& inner) : inner_(inner) {}

  // Every open in `mode` fails with `error`.
  FaultyFiles& FailOpen(Mode mode, host::FileError error);
  // Reads deliver `bytes` bytes in all, then fail with `error`.
  FaultyFiles& FailReadAfter(std::size_t bytes, host::FileError error);
  // Writes take `bytes` bytes in all; the write that would go beyond fails with `error`.
  FaultyFiles& FailWriteAfter(std::size_t bytes, host::FileError error);
  // Closing a created file fails with `error`: it is discarded, the old file stays.
  FaultyFiles& FailCloseAfterWriting(host::FileError error);
  // No directory is one the user may create files in, as for a player who
  // cannot write the program's directory (root may write anywhere).
  FaultyFiles& RefuseCreatingFiles();
  FaultyFiles& FailMakeDirectories(host::FileError error);

  // Every path opened, in order, whatever the outcome.
  const std::vector<std::string>& opened() const { return opened_; }

  host::FileError Open(const std::string& path, Mode mode, int* handle) override;
  host::FileError Read(int handle, void* buffer, std::size_t count,
                       std::size_t* delivered) override;
  host::FileError Write(int handle, const void* data, std::size_t count) override;
  host::FileError Seek(int handle, std::uint64_t position) override;
  host::FileError Close(int handle) override;
  host::FileError Discard(int handle) override;
  host::FileError FindSize(const std::string& path, std::uint64_t* size) override;
  bool MayCreateIn(const std::string& directory) override;
  host::FileError MakeDirectories(const std::string& directory) override;
  std::vector<std::string> EntryNames(const std::string& directory) override;

 private:
  struct Fault {
    std::size_t after_bytes = 0;
    host::FileError error = host::FileError::kNone;
  };

  host::Files& inner_;
  std::optional<host::FileError> open_read_error_;
  std::optional<host::FileError> open_create_error_;
  std::optional<Fault> read_fault_;
  std::optional<Fault> write_fault_;
  std::optional<host::FileError> close_error_;
  bool refuse_creating_ = false;
  std::optional<host::FileError> make_directories_error_;
  std::size_t bytes_read_ = 0;
  std::size_t bytes_written_ = 0;
  std::vector<int> writing_handles_;
  std::vector<std::string> opened_;
};

}  // namespace sim
