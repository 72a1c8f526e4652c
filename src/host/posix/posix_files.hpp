#pragma once
// Files on the real file system. Each errno is told as the DOS failure kind
// nearest to it, so that the program answers a modern failure with the error
// message it printed for the same trouble under DOS.

#include <map>
#include <memory>
#include <string>

#include "host/files.hpp"
#include "host/posix/file_replacement.hpp"

namespace host {

// The kind of failure an errno value tells; `writing` picks the write error
// over the read error for I/O failures.
FileError FileErrorFromErrno(int error_number, bool writing);

class PosixFiles : public Files {
 public:
  ~PosixFiles() override;
  // Reads of `path` (opening it, finding its size) go to `served_from`
  // instead: the running program's own file stays readable through
  // /proc/self/exe after its path was deleted or replaced (a package upgrade).
  void ReadThrough(std::string path, std::string served_from);

  FileError Open(const std::string& path, Mode mode, int* handle) override;
  FileError Read(int handle, void* buffer, std::size_t count, std::size_t* delivered) override;
  FileError Write(int handle, const void* data, std::size_t count) override;
  FileError Seek(int handle, std::uint64_t position) override;
  FileError Close(int handle) override;
  FileError Discard(int handle) override;
  FileError FindSize(const std::string& path, std::uint64_t* size) override;
  bool MayCreateIn(const std::string& directory) override;
  FileError MakeDirectories(const std::string& directory) override;
  std::vector<std::string> EntryNames(const std::string& directory) override;

 private:
  struct OpenFile {
    int fd = -1;                                   // a file being read
    std::unique_ptr<FileReplacement> replacement;  // a file being created
  };
  const std::string& ReadPath(const std::string& path) const;

  std::string read_path_;
  std::string read_served_from_;
  std::map<int, OpenFile> descriptors_;  // DOS-style handle -> open file
  int next_handle_ = 5;                  // 0..4 are the standard DOS handles
};

}  // namespace host
