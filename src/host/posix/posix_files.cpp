#include "host/posix/posix_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace host {

int DosErrorFromErrno(int error_number, bool writing) {
  switch (error_number) {
    case 0:
      return dos_error::kNone;
    case ENOENT:
      return dos_error::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return dos_error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
      return dos_error::kAccessDenied;
    case EBADF:
      return dos_error::kInvalidHandle;
    default:  // EIO, ENOSPC, EDQUOT, EFBIG, ...
      return writing ? dos_error::kDiskWriteError : dos_error::kDiskReadError;
  }
}

PosixFiles::~PosixFiles() {
  for (auto& [handle, file] : descriptors_) ::close(file.fd);
}

int PosixFiles::Open(const std::string& path, Mode mode, int* handle) {
  int fd = mode == Mode::kRead
               ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
               : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return DosErrorFromErrno(errno, mode == Mode::kCreate);
  if (mode == Mode::kRead) {
    // DOS opens no directories as files.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      return dos_error::kAccessDenied;
    }
  }
  *handle = next_handle_++;
  descriptors_[*handle] = {fd, mode == Mode::kCreate};
  return dos_error::kNone;
}

int PosixFiles::Read(int handle, void* buffer, std::size_t count, std::size_t* delivered) {
  *delivered = 0;
  auto it = descriptors_.find(handle);
  if (it == descriptors_.end()) return dos_error::kInvalidHandle;
  auto* out = static_cast<char*>(buffer);
  while (*delivered < count) {
    ssize_t n = ::read(it->second.fd, out + *delivered, count - *delivered);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosErrorFromErrno(errno, false);
    if (n == 0) break;
    *delivered += static_cast<std::size_t>(n);
  }
  return dos_error::kNone;
}

int PosixFiles::Write(int handle, const void* data, std::size_t count) {
  auto it = descriptors_.find(handle);
  if (it == descriptors_.end()) return dos_error::kInvalidHandle;
  const auto* in = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(it->second.fd, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosErrorFromErrno(errno, true);
    done += static_cast<std::size_t>(n);
  }
  return dos_error::kNone;
}

int PosixFiles::Seek(int handle, std::uint64_t position) {
  auto it = descriptors_.find(handle);
  if (it == descriptors_.end()) return dos_error::kInvalidHandle;
  if (::lseek(it->second.fd, static_cast<off_t>(position), SEEK_SET) < 0)
    return DosErrorFromErrno(errno, false);
  return dos_error::kNone;
}

int PosixFiles::Close(int handle) {
  auto it = descriptors_.find(handle);
  if (it == descriptors_.end()) return dos_error::kInvalidHandle;
  OpenFile file = it->second;
  descriptors_.erase(it);
  int fd = file.fd;
  // A written file is only complete once its data reached the disk.
  int result = dos_error::kNone;
  if (file.writing && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
    result = DosErrorFromErrno(errno, true);
  if (::close(fd) != 0 && result == dos_error::kNone) result = DosErrorFromErrno(errno, true);
  return result;
}

int PosixFiles::Rename(const std::string& from, const std::string& to) {
  // DOS refuses to replace a read-only file; so does this, for every user.
  struct stat st {};
  if (::stat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(to.c_str(), W_OK) != 0))
    return dos_error::kAccessDenied;
  if (std::rename(from.c_str(), to.c_str()) != 0) return DosErrorFromErrno(errno, true);
  return dos_error::kNone;
}

int PosixFiles::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return DosErrorFromErrno(errno, true);
  return dos_error::kNone;
}

int PosixFiles::FindSize(const std::string& path, std::uint64_t* size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return DosErrorFromErrno(errno, false);
  *size = static_cast<std::uint64_t>(st.st_size);
  return dos_error::kNone;
}

bool PosixFiles::MayCreateIn(const std::string& directory) {
  return ::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) == 0;
}

int PosixFiles::MakeDirectories(const std::string& directory) {
  // Each level from the top down; those already there are passed over.
  for (std::size_t end = directory.find('/', 1);; end = directory.find('/', end + 1)) {
    const std::string level = directory.substr(0, end);
    if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
      return DosErrorFromErrno(errno, true);
    if (end == std::string::npos) break;
  }
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0) return DosErrorFromErrno(errno, true);
  return S_ISDIR(st.st_mode) ? dos_error::kNone : dos_error::kPathNotFound;
}

}  // namespace host
