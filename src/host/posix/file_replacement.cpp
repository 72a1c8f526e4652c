#include "host/posix/file_replacement.hpp"

#include "host/posix/checked_reader.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace host {
namespace {

// A file rewritten in place is first held whole in memory, so that it can be
// put back; one far beyond any text the program reads is left alone.
constexpr std::size_t kMaxInPlaceBytes = 16 << 20;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory a link lies in, for stat ("." for a bare name).
std::string ContainingDirectory(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  return directory.empty() ? "." : directory;
}

// Whether the kernel's protected-symlinks rule lets a program follow `link`,
// which lies in `directory`: a link in a sticky, world-writable folder (/tmp,
// a shared game folder) is followed only by its owner, or when it belongs to
// the folder's owner. Anyone else following it could be made to write
// wherever the link's maker wants.
bool MayFollow(const struct stat& link, const struct stat& directory) {
  const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == directory.st_uid;
}

// Where `path` leads: the file at the end of its chain of symlinks, each link
// followed only where the kernel would follow it (else EACCES with
// `*link_refused`), or `path` itself when it is no symlink or its chain ends
// nowhere (the link itself is then replaced).
int ResolveTarget(const std::string& path, std::string* target, bool* link_refused) {
  constexpr int kMostLinks = 40;  // the kernel's own limit
  std::string current = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat link {};
    if (::lstat(current.c_str(), &link) != 0) {
      if (errno != ENOENT) return errno;
      *target = path;
      return 0;
    }
    if (!S_ISLNK(link.st_mode)) {
      *target = current;
      return 0;
    }
    struct stat directory {};
    if (::stat(ContainingDirectory(current).c_str(), &directory) != 0) return errno;
    if (!MayFollow(link, directory)) {
      *link_refused = true;
      return EACCES;
    }
    std::string points_to(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t length = ::readlink(current.c_str(), points_to.data(), points_to.size());
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) >= points_to.size()) return ENAMETOOLONG;
    points_to.resize(static_cast<std::size_t>(length));
    current = points_to.front() == '/' ? points_to : DirectoryOf(current) + points_to;
  }
  return ELOOP;
}

// A name that no other run and no earlier attempt of this one uses.
std::string UniqueName(const std::string& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld-%u-%lx-%u", static_cast<long>(::getpid()),
                counter.fetch_add(1), static_cast<unsigned long>(now.tv_nsec), attempt);
  return DirectoryOf(target) + "." + FileNameOf(target) + suffix;
}

int WriteAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    data += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Puts `text` over the start of the file in one write, followed by the DOS
// end-of-file mark, then cuts the file after `text`. Killed after the write,
// the file reads as `text` all the same (a reader of text stops at the mark,
// as DOS's did); the old text behind the mark is never read as part of it.
int Overwrite(int fd, const std::string& text) {
  constexpr char kEndOfText = 26;  // Ctrl-Z
  std::string marked = text;
  marked += kEndOfText;
  std::size_t done = 0;
  while (done < marked.size()) {
    const ssize_t n =
        ::pwrite(fd, marked.data() + done, marked.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return ::ftruncate(fd, static_cast<off_t>(text.size())) != 0 ? errno : 0;
}

// The new files of UniqueName's pattern beside `target` whose process is
// gone: what a run killed between creating and renaming its new file left.
// A name of a process that still runs (or of a pid this system cannot ask
// about) stays.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string directory = ContainingDirectory(target);
  const std::string prefix = "." + FileNameOf(target) + ".";
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 ||
        rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) stale.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) {
    const std::string path = DirectoryOf(target) + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
}

// After a rename, the directory's entry is on the disk only once the
// directory is synced too; where it cannot be, the rename stands all the same.
void SyncDirectoryOf(const std::string& path) {
  const int fd = ::open(ContainingDirectory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// A file is only complete once its data reached the disk; file systems that
// cannot sync (EINVAL) keep it as well as they can.
int SyncAndClose(int fd) {
  int error = 0;
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

FileReplacement::FileReplacement(FileReplacement&& other) noexcept {
  *this = std::move(other);
}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    Abandon();
    fd_ = std::exchange(other.fd_, -1);
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    in_place_ = std::exchange(other.in_place_, false);
    old_contents_ = std::move(other.old_contents_);
    new_contents_ = std::move(other.new_contents_);
    overwritten_ = std::exchange(other.overwritten_, false);
    link_refused_ = std::exchange(other.link_refused_, false);
  }
  return *this;
}

FileReplacement::~FileReplacement() {
  Abandon();
}

int FileReplacement::Begin(const std::string& path) {
  Abandon();
  link_refused_ = false;
  if (const int error = ResolveTarget(path, &target_, &link_refused_); error != 0) return error;
  struct stat old_file {};
  if (::stat(target_.c_str(), &old_file) != 0) {
    if (errno != ENOENT) return errno;
    return BeginBeside(target_, nullptr);
  }
  if (S_ISDIR(old_file.st_mode)) return EISDIR;
  // A device or a pipe is nothing to replace; DOS refused to overwrite a
  // file with the read-only attribute, and so does this, for every user.
  if (!S_ISREG(old_file.st_mode) || (old_file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
      ::access(target_.c_str(), W_OK) != 0)
    return EACCES;
  const int error = BeginBeside(target_, &old_file);
  if (error == EACCES || error == EPERM) return BeginInPlace(target_);
  return error;
}

int FileReplacement::BeginBeside(const std::string& target, const struct stat* old_file) {
  constexpr unsigned kAttempts = 100;
  RemoveStaleTemporaries(target);
  for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = UniqueName(target, attempt);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return errno;
    if (old_file != nullptr) {
      // The owner first: a change of owner may clear the set-id bits.
      if (old_file->st_uid != ::geteuid() || old_file->st_gid != ::getegid()) {
        if (::fchown(fd, old_file->st_uid, old_file->st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), old_file->st_gid) != 0) {
          // Neither kept: the new file belongs to the runner, as any new file would.
        }
      }
      (void)::fchmod(fd, old_file->st_mode & 07777);
    }
    fd_ = fd;
    temporary_ = std::move(name);
    return 0;
  }
  return EEXIST;
}

int FileReplacement::BeginInPlace(const std::string& target) {
  const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return EACCES;
  }
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  CheckedFile old = ReadCheckedDescriptor(fd, kMaxInPlaceBytes);
  if (!old.ok()) {
    ::close(fd);
    if (old.failure == ReadFailure::kTooLarge) return EFBIG;
    return old.failure == ReadFailure::kNoMemory ? ENOMEM : old.error_number;
  }
  fd_ = fd;
  in_place_ = true;
  old_contents_ = std::move(old.bytes);
  return 0;
}

int FileReplacement::Write(const void* data, std::size_t count) {
  if (fd_ < 0) return EBADF;
  if (!in_place_) return WriteAll(fd_, static_cast<const char*>(data), count);
  // In place, the file is written once, whole, on Commit.
  try {
    new_contents_.append(static_cast<const char*>(data), count);
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
  return 0;
}

int FileReplacement::Commit() {
  if (fd_ < 0) return EBADF;
  if (in_place_) {
    overwritten_ = true;
    int error = Overwrite(fd_, new_contents_);
    if (error == 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (error != 0) {
      Abandon();
      return error;
    }
    const int close_error = ::close(std::exchange(fd_, -1));
    Reset();
    return close_error != 0 ? errno : 0;
  }
  int error = SyncAndClose(std::exchange(fd_, -1));
  if (error == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary_.c_str());
  if (error == 0) SyncDirectoryOf(target_);
  Reset();
  return error;
}

void FileReplacement::Abandon() {
  if (fd_ < 0) return;
  if (in_place_) {
    // The old contents go back the way the new ones came; nothing more can be
    // done if that fails too. An untouched file is only closed.
    if (overwritten_) {
      (void)Overwrite(fd_, old_contents_);
      (void)SyncAndClose(fd_);
    } else {
      ::close(fd_);
    }
  } else {
    ::close(fd_);
    ::unlink(temporary_.c_str());
  }
  fd_ = -1;
  Reset();
}

void FileReplacement::Reset() {
  target_.clear();
  temporary_.clear();
  in_place_ = false;
  std::string().swap(old_contents_);
  std::string().swap(new_contents_);
  overwritten_ = false;
}

}  // namespace host
