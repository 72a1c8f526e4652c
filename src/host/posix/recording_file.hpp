#pragma once
// The files of recordings and of their export: a recording written line by
// line as the program runs (it is read back through the checked reader), and
// the files an export writes into its folder.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace host {

// A recording being written. Each line goes to the file at once, so that a
// run that is killed or crashes keeps every line up to its last.
class RecordingWriter {
 public:
  // Creates (or empties) `path`; a symbolic link there is refused, never followed.
  static std::unique_ptr<RecordingWriter> Create(const std::string& path, std::string* error);
  ~RecordingWriter();
  void Write(std::string_view line);
  bool failed() const { return failed_; }

 private:
  explicit RecordingWriter(int fd) : fd_(fd) {}
  int fd_;
  bool failed_ = false;
};

// Writes `bytes` as `path`, replacing what is there (not through a symbolic link).
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error);

// Creates the folder `path` when it is not there yet.
bool EnsureFolder(const std::string& path, std::string* error);

}  // namespace host
