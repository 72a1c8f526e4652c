/*
 * Forwards calls to the wrapped file services unless a fault set beforehand applies. The setters
 * store a fault and return the object, so a test can chain them before the program runs. Byte
 * totals belong to the object, not to a handle, so a read or write limit spans all files opened
 * through it. Handles opened for creating are remembered until they are closed or discarded,
 * because a close fault applies to them alone.
 */
#include "host/sim/faulty_files.hpp"

#include <algorithm>

namespace sim {

FaultyFiles& FaultyFiles::FailOpen(Mode mode, host::FileError error) {
  (mode == Mode::kRead ? open_read_error_ : open_create_error_) = error;
  return *this;
}

FaultyFiles& FaultyFiles::FailReadAfter(std::size_t bytes, host::FileError error) {
  read_fault_ = Fault{bytes, error};
  return *this;
}

FaultyFiles& FaultyFiles::FailWriteAfter(std::size_t bytes, host::FileError error) {
  write_fault_ = Fault{bytes, error};
  return *this;
}

FaultyFiles& FaultyFiles::FailCloseAfterWriting(host::FileError error) {
  close_error_ = error;
  return *this;
}

FaultyFiles& FaultyFiles::RefuseCreatingFiles() {
  refuse_creating_ = true;
  return *this;
}

FaultyFiles& FaultyFiles::FailMakeDirectories(host::FileError error) {
  make_directories_error_ = error;
  return *this;
}

host::FileError FaultyFiles::Open(const std::string& path, Mode mode, int* handle) {
  opened_.push_back(path);
  const std::optional<host::FileError>& fault =
      mode == Mode::kRead ? open_read_error_ : open_create_error_;
  // A faulted open never reaches the inner services and leaves `*handle` as it was, but its path
  // is already recorded.
  if (fault) return *fault;
  const host::FileError error = inner_.Open(path, mode, handle);
  if (error == host::FileError::kNone && mode == Mode::kCreate) writing_handles_.push_back(*handle);
  return error;
}

host::FileError FaultyFiles::Read(int handle, void* buffer, std::size_t count,
                                  std::size_t* delivered) {
  *delivered = 0;
  if (read_fault_) {
    // With a limit of 10 and 8 bytes read, a request for 5 is cut to 2 and succeeds; the next read
    // fails. The min keeps the unsigned subtraction from wrapping when more bytes than the limit
    // went by before the fault was set.
    const std::size_t allowed =
        read_fault_->after_bytes - std::min(bytes_read_, read_fault_->after_bytes);
    if (allowed == 0) return read_fault_->error;
    count = std::min(count, allowed);
  }
  const host::FileError error = inner_.Read(handle, buffer, count, delivered);
  // Counts what arrived, not what was asked for, so short reads do not use up the limit.
  bytes_read_ += *delivered;
  return error;
}

host::FileError FaultyFiles::Write(int handle, const void* data, std::size_t count) {
  if (write_fault_) {
    const std::size_t allowed =
        write_fault_->after_bytes - std::min(bytes_written_, write_fault_->after_bytes);
    if (count > allowed) {
      // A full disk takes what fits, then refuses.
      if (allowed > 0) (void)inner_.Write(handle, data, allowed);
      // Brings the total up to the limit, so a later write of even one byte passes nothing on.
      bytes_written_ += allowed;
      return write_fault_->error;
    }
  }
  bytes_written_ += count;
  return inner_.Write(handle, data, count);
}

host::FileError FaultyFiles::Seek(int handle, std::uint64_t position) {
  return inner_.Seek(handle, position);
}

host::FileError FaultyFiles::Close(int handle) {
  const auto writing = std::find(writing_handles_.begin(), writing_handles_.end(), handle);
  if (writing == writing_handles_.end()) return inner_.Close(handle);
  // Forgotten before closing, since the inner services may give the same number to a later file
  // opened for reading.
  writing_handles_.erase(writing);
  if (!close_error_) return inner_.Close(handle);
  (void)inner_.Discard(handle);
  return *close_error_;
}

host::FileError FaultyFiles::Discard(int handle) {
  const auto writing = std::find(writing_handles_.begin(), writing_handles_.end(), handle);
  if (writing != writing_handles_.end()) writing_handles_.erase(writing);
  return inner_.Discard(handle);
}

host::FileError FaultyFiles::FindSize(const std::string& path, std::uint64_t* size) {
  return inner_.FindSize(path, size);
}

bool FaultyFiles::MayCreateIn(const std::string& directory) {
  // Only this answer changes: Open does not look at the flag.
  return !refuse_creating_ && inner_.MayCreateIn(directory);
}

host::FileError FaultyFiles::MakeDirectories(const std::string& directory) {
  if (make_directories_error_) return *make_directories_error_;
  return inner_.MakeDirectories(directory);
}

std::vector<std::string> FaultyFiles::EntryNames(const std::string& directory) {
  return inner_.EntryNames(directory);
}

}  // namespace sim
