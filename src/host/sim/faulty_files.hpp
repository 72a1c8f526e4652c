#pragma once
// File services for tests that pass every call on to other file services,
// except for the faults they are told to make: an open, a read after some
// bytes, a write after some bytes, or a close that fails with a given DOS
// error number. They also count the opens, so a test can tell that a file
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
  FaultyFiles& FailOpen(Mode mode, int error);
  // Reads deliver `bytes` bytes in all, then fail with `error`.
  FaultyFiles& FailReadAfter(std::size_t bytes, int error);
  // Writes take `bytes` bytes in all; the write that would go beyond fails with `error`.
  FaultyFiles& FailWriteAfter(std::size_t bytes, int error);
  // Closing a created file fails with `error`: it is discarded, the old file stays.
  FaultyFiles& FailCloseAfterWriting(int error);
  // No directory is one the user may create files in, as for a player who
  // cannot write the program's directory (root may write anywhere).
  FaultyFiles& RefuseCreatingFiles();
  FaultyFiles& FailMakeDirectories(int error);

  // Every path opened, in order, whatever the outcome.
  const std::vector<std::string>& opened() const { return opened_; }

  int Open(const std::string& path, Mode mode, int* handle) override;
  int Read(int handle, void* buffer, std::size_t count, std::size_t* delivered) override;
  int Write(int handle, const void* data, std::size_t count) override;
  int Seek(int handle, std::uint64_t position) override;
  int Close(int handle) override;
  int Discard(int handle) override;
  int FindSize(const std::string& path, std::uint64_t* size) override;
  bool MayCreateIn(const std::string& directory) override;
  int MakeDirectories(const std::string& directory) override;
  std::vector<std::string> EntryNames(const std::string& directory) override;

 private:
  struct Fault {
    std::size_t after_bytes = 0;
    int error = 0;
  };

  host::Files& inner_;
  std::optional<int> open_read_error_;
  std::optional<int> open_create_error_;
  std::optional<Fault> read_fault_;
  std::optional<Fault> write_fault_;
  std::optional<int> close_error_;
  bool refuse_creating_ = false;
  std::optional<int> make_directories_error_;
  std::size_t bytes_read_ = 0;
  std::size_t bytes_written_ = 0;
  std::vector<int> writing_handles_;
  std::vector<std::string> opened_;
};

}  // namespace sim
