/*
 * Reads a file in blocks through the host's file services. Each call turns the host's result into
 * a DOS error number and passes it to one check, which ends the program naming the file's path. A
 * file is opened first, then positioned and read, then closed.
 */
#include "platform/dos_binary_file.hpp"

#include "platform/dos_files.hpp"
#include "platform/dos_names.hpp"
#include "platform/pc.hpp"

namespace pc {
namespace {

void FailOnError(const BinaryFile& file, int dos_error) {
  if (dos_error != dos_error::kNone) RunError(dos_error, file.path);
}

}  // namespace

void OpenBinaryFile(BinaryFile& file, const std::string& path) {
  file = BinaryFile{path, -1};
  FailOnError(file, DosErrorNumber(
                        Files().Open(FindDosPath(path), host::Files::Mode::kRead, &file.handle)));
}

void SeekBinaryFile(BinaryFile& file, std::uint64_t position) {
  FailOnError(file, DosErrorNumber(Files().Seek(file.handle, position)));
}

std::size_t BlockRead(BinaryFile& file, void* buffer, std::size_t count) {
  std::size_t delivered = 0;
  FailOnError(file, DosErrorNumber(Files().Read(file.handle, buffer, count, &delivered)));
  // Fewer bytes than asked for is no error here; the caller compares the counts.
  return delivered;
}

void CloseBinaryFile(BinaryFile& file) {
  const int handle = file.handle;
  file.handle = -1;
  FailOnError(file, DosErrorNumber(Files().Close(handle)));
}

}  // namespace pc
