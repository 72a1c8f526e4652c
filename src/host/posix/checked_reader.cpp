/*
 * Reads a regular file whole into a string, up to a cap given by the caller. The path version
 * opens the file, passes the descriptor on to be read and closes it; the descriptor version leaves
 * closing to its caller. Both report failure in the returned CheckedFile instead of throwing when
 * the buffer cannot grow. The type check uses fstat on the open descriptor, so it judges the very
 * file that is then read.
 */
#include "host/posix/checked_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace host {

int OpenRegularFile(const std::string& path, int* fd) {
  const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (opened < 0) return errno;
  struct stat st {};
  if (::fstat(opened, &st) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(opened);
    return error;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(opened);
    return S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
  }
  (void)::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  *fd = opened;
  return 0;
}

bool CheckedFile::missing() const {
  // ENOTDIR counts too: for "a/b" it means that "a" exists but is no directory, so there can be no
  // "b".
  return failure == ReadFailure::kCannotOpen && (error_number == ENOENT || error_number == ENOTDIR);
}

std::string CheckedFile::Reason() const {
  switch (failure) {
    case ReadFailure::kNone:
      return {};
    case ReadFailure::kNotRegular:
      return "not a regular file";
    case ReadFailure::kTooLarge:
      return "too large";
    case ReadFailure::kNoMemory:
      return "not enough memory to read it";
    case ReadFailure::kCannotOpen:
    case ReadFailure::kReadError:
      break;
  }
  return std::strerror(error_number);
}

CheckedFile ReadCheckedDescriptor(int fd, std::size_t max_bytes) {
  CheckedFile file;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    file.failure = ReadFailure::kReadError;
    file.error_number = errno;
    return file;
  }
  if (!S_ISREG(st.st_mode)) {
    file.failure = ReadFailure::kNotRegular;
    return file;
  }
  // The size is only a first guess (a file may grow while it is read, and
  // some report none), so the reading itself stops one byte past the cap.
  if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    file.failure = ReadFailure::kTooLarge;
    return file;
  }
  try {
    file.bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), max_bytes));
    char block[8192];
    for (;;) {
      const ssize_t n = ::read(fd, block, sizeof block);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        file.failure = ReadFailure::kReadError;
        file.error_number = errno;
        break;
      }
      if (n == 0) break;
      // The size never exceeds max_bytes, so the subtraction cannot wrap. With a cap of 10000 and
      // 8192 bytes held, a block of 1808 still fits and 1809 is too large.
      if (static_cast<std::size_t>(n) > max_bytes - file.bytes.size()) {
        file.failure = ReadFailure::kTooLarge;
        break;
      }
      file.bytes.append(block, static_cast<std::size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    file.failure = ReadFailure::kNoMemory;
  }
  // Drops a partly read file; the swap also frees the memory, which clear() need not do.
  if (!file.ok()) std::string().swap(file.bytes);
  return file;
}

CheckedFile ReadCheckedFile(const std::string& path, std::size_t max_bytes) {
  int fd = -1;
  if (const int error = OpenRegularFile(path, &fd); error != 0) {
    CheckedFile file;
    file.failure =
        error == EISDIR || error == ENODEV ? ReadFailure::kNotRegular : ReadFailure::kCannotOpen;
    file.error_number = error;
    return file;
  }
  CheckedFile file = ReadCheckedDescriptor(fd, max_bytes);
  ::close(fd);
  return file;
}

}  // namespace host
