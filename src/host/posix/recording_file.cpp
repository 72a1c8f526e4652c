#include "host/posix/recording_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string Reason() {
  return std::strerror(errno);
}

}  // namespace

std::unique_ptr<RecordingWriter> RecordingWriter::Create(const std::string& path,
                                                         std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *error = Reason();
    return nullptr;
  }
  return std::unique_ptr<RecordingWriter>(new RecordingWriter(fd));
}

RecordingWriter::~RecordingWriter() {
  ::close(fd_);
}

void RecordingWriter::Write(std::string_view line) {
  if (!failed_ && !WriteAll(fd_, line)) failed_ = true;
}

bool ReadWholeFile(const std::string& path, std::uint64_t most_bytes, std::string* text,
                   std::string* error) {
  // Not blocking on a pipe or a device that never answers: only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    *error = Reason();
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    *error = Reason();
  } else if (!S_ISREG(st.st_mode)) {
    *error = "not a regular file";
    ok = false;
  } else if (static_cast<std::uint64_t>(st.st_size) > most_bytes) {
    *error = "larger than " + std::to_string(most_bytes >> 20) + " MB";
    ok = false;
  }
  text->clear();
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = Reason();
      ok = false;
    } else if (n == 0) {
      break;
    } else if (text->size() + static_cast<std::size_t>(n) > most_bytes) {
      *error = "larger than " + std::to_string(most_bytes >> 20) + " MB";  // it grew meanwhile
      ok = false;
    } else {
      text->append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return ok;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *error = path + ": " + Reason();
    return false;
  }
  const bool ok = WriteAll(fd, bytes);
  if (!ok) *error = path + ": " + Reason();
  return ::close(fd) == 0 && ok;
}

bool EnsureFolder(const std::string& path, std::string* error) {
  if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    *error = path + ": not a folder";
    return false;
  }
  *error = path + ": " + Reason();
  return false;
}

}  // namespace host
