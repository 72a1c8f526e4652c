#pragma once
// The one way the program reads a file whole (user-dirs.dirs, the window's
// state, recordings, the old text of a file rewritten in place): a regular
// file only, opened without blocking (a FIFO would wait for a writer for ever,
// a device may never end), never more than the caller's cap, and a failed
// allocation reported like any other failure instead of ending the program.
// palom.dat and the program file are read in pieces through PosixFiles, which
// opens them with OpenRegularFile below.

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// Opens `path` read-only, without blocking and without becoming the process's
// terminal, and keeps the descriptor only when it is a regular file (it is
// then in blocking mode). Returns 0 and sets `*fd`, or an errno value: ENOENT
// and the rest of open's, EISDIR for a directory, ENODEV for anything else
// (a FIFO, a socket, a device such as /dev/zero behind a link).
int OpenRegularFile(const std::string& path, int* fd);

enum class ReadFailure : std::uint8_t {
  kNone,
  kCannotOpen,  // `error_number` says why (ENOENT: there is none)
  kNotRegular,  // a directory, a FIFO, a socket, a device
  kTooLarge,    // more than the cap
  kNoMemory,    // the bytes could not be held
  kReadError,   // the system failed while reading; `error_number` says how
};

struct CheckedFile {
  ReadFailure failure = ReadFailure::kNone;
  int error_number = 0;
  std::string bytes;  // the whole file when `failure` is kNone, else empty

  bool ok() const { return failure == ReadFailure::kNone; }
  bool missing() const;  // there is no such file (or directory on the way)
  // Why nothing was read, in a few words ("not a regular file").
  std::string Reason() const;
};

// The whole of the regular file `path`, when it holds at most `max_bytes`.
CheckedFile ReadCheckedFile(const std::string& path, std::size_t max_bytes);

// The same for a descriptor already open for reading, from its current
// position; the descriptor stays open.
CheckedFile ReadCheckedDescriptor(int fd, std::size_t max_bytes);

}  // namespace host
