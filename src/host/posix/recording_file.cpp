/*
 * Writes bytes to files with plain system calls and no buffer of its own, either line by line
 * through a RecordingWriter that holds its descriptor open or in one go through WriteWholeFile.
 * Both go through WriteAll.
 */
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
    // A write may take only part of the bytes; the rest goes out on the next round.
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
  // After the first failure later lines are dropped, so the file never continues past a gap.
  if (!failed_ && !WriteAll(fd_, line)) failed_ = true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *error = path + ": " + Reason();
    return false;
  }
  const bool ok = WriteAll(fd, bytes);
  if (!ok) *error = path + ": " + Reason();
  // The close comes first in the condition so that the descriptor is released even after a failed
  // write.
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
