/*
 * Serves DOS-style file calls from POSIX ones through integer handles, each standing for either a
 * descriptor being read or a replacement being written. Open decides which; Read and Seek then
 * accept the first kind and Write the second, and the wrong kind gets kBadHandle. Close commits a
 * replacement and Discard abandons it, and both take the handle out of the table first. Failures
 * reach the caller as FileError values made from errno.
 */
#include "host/posix/posix_files.hpp"

#include "host/posix/checked_reader.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace host {

FileError FileErrorFromErrno(int error_number, bool writing) {
  switch (error_number) {
    case 0:
      return FileError::kNone;
    case ENOENT:
      return FileError::kNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return FileError::kNoSuchDirectory;
    case EMFILE:
    case ENFILE:
      return FileError::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
      return FileError::kAccessDenied;
    case EBADF:
      return FileError::kBadHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      // These codes tell of a full disk only for a write; from a read they become a plain read
      // error.
      return writing ? FileError::kDiskFull : FileError::kReadError;
    default:  // EIO and the rest
      return writing ? FileError::kWriteError : FileError::kReadError;
  }
}

// Replacements still open here go away with the map, without a Commit.
PosixFiles::~PosixFiles() {
  for (auto& [handle, file] : descriptors_)
    if (file.fd >= 0) ::close(file.fd);
}

void PosixFiles::ReadThrough(std::string path, std::string served_from) {
  read_path_ = std::move(path);
  read_served_from_ = std::move(served_from);
}

// The result refers to the argument or to a member, so it must not outlive `path`. The match is on
// the exact text: another spelling of the same file is not redirected.
const std::string& PosixFiles::ReadPath(const std::string& path) const {
  return !read_path_.empty() && path == read_path_ ? read_served_from_ : path;
}

// Sets `*handle` only on success.
FileError PosixFiles::Open(const std::string& path, Mode mode, int* handle) {
  OpenFile file;
  if (mode == Mode::kCreate) {
    file.replacement = std::make_unique<FileReplacement>();
    if (const int error = file.replacement->Begin(path); error != 0)
      return file.replacement->link_refused() ? FileError::kLinkRefused
                                              : FileErrorFromErrno(error, true);
  } else if (const int error = OpenRegularFile(ReadPath(path), &file.fd); error != 0) {
    // DOS opens no directories as files; a pipe or a device is no file at all.
    if (error == EISDIR) return FileError::kAccessDenied;
    return error == ENODEV ? FileError::kNotFound : FileErrorFromErrno(error, false);
  }
  *handle = next_handle_++;
  // Handles count up and are not given out again, so one used after its close finds no entry.
  descriptors_[*handle] = std::move(file);
  return FileError::kNone;
}

// Repeats short reads until `count` bytes are in or the file ends. kNone with fewer bytes than
// asked therefore means end of file; after an error `*delivered` still tells how many bytes came
// before it.
FileError PosixFiles::Read(int handle, void* buffer, std::size_t count, std::size_t* delivered) {
  *delivered = 0;
  auto it = descriptors_.find(handle);
  if (it == descriptors_.end() || it->second.fd < 0) return FileError::kBadHandle;
  auto* out = static_cast<char*>(buffer);
  while (*delivered < count) {
    ssize_t n = ::read(it->second.fd, out + *delivered, count - *delivered);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileErrorFromErrno(errno, false);
    if (n == 0) break;
    *delivered += static_cast<std::size_t>(n);
  }
  return FileError::kNone;
}

FileError PosixFiles::Write(int handle, const void* data, std::size_t count) {
  auto it = descriptors_.find(handle);
  if (it == descriptors_.end() || !it->second.replacement) return FileError::kBadHandle;
  return FileErrorFromErrno(it->second.replacement->Write(data, count), true);
}

FileError PosixFiles::Seek(int handle, std::uint64_t position) {
  auto it = descriptors_.find(handle);
  if (it == descriptors_.end() || it->second.fd < 0) return FileError::kBadHandle;
  if (::lseek(it->second.fd, static_cast<off_t>(position), SEEK_SET) < 0)
    return FileErrorFromErrno(errno, false);
  return FileError::kNone;
}

FileError PosixFiles::Close(int handle) {
  auto it = descriptors_.find(handle);
  if (it == descriptors_.end()) return FileError::kBadHandle;
  // The entry leaves the table before the commit or close is tried, so the handle is gone even
  // when that fails, and a second Close gets kBadHandle.
  OpenFile file = std::move(it->second);
  descriptors_.erase(it);
  if (file.replacement) return FileErrorFromErrno(file.replacement->Commit(), true);
  if (::close(file.fd) != 0) return FileErrorFromErrno(errno, true);
  return FileError::kNone;
}

FileError PosixFiles::Discard(int handle) {
  auto it = descriptors_.find(handle);
  if (it == descriptors_.end()) return FileError::kBadHandle;
  OpenFile file = std::move(it->second);
  descriptors_.erase(it);
  if (file.replacement) file.replacement->Abandon();
  if (file.fd >= 0) ::close(file.fd);
  return FileError::kNone;
}

// Goes through ReadPath as Open does, so the size belongs to the file that would be read.
FileError PosixFiles::FindSize(const std::string& path, std::uint64_t* size) {
  struct stat st {};
  if (::stat(ReadPath(path).c_str(), &st) != 0) return FileErrorFromErrno(errno, false);
  *size = static_cast<std::uint64_t>(st.st_size);
  return FileError::kNone;
}

bool PosixFiles::MayCreateIn(const std::string& directory) {
  return ::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) == 0;
}

FileError PosixFiles::MakeDirectories(const std::string& directory) {
  // Each level from the top down; those already there are passed over.
  for (std::size_t end = directory.find('/', 1);; end = directory.find('/', end + 1)) {
    // "/a/b" gives "/a", then "/a/b": the search starts after the first character, and at the last
    // level `end` is npos, which takes the whole path.
    const std::string level = directory.substr(0, end);
    if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
      return FileErrorFromErrno(errno, true);
    if (end == std::string::npos) break;
  }
  // EEXIST above also covers a plain file of that name, so the result is checked to be a
  // directory.
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0) return FileErrorFromErrno(errno, true);
  return S_ISDIR(st.st_mode) ? FileError::kNone : FileError::kNoSuchDirectory;
}

// A directory that cannot be opened gives an empty list, just as an empty one does. The names come
// in the order readdir tells them, unsorted.
std::vector<std::string> PosixFiles::EntryNames(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace host
