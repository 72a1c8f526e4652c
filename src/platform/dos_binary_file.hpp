#pragma once
// A file opened for reading with records of one byte, positioned and read in
// blocks, as the program's DOS runtime kept it. Every failure ends the program
// with the run-time error report (pc::RunError).

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

struct BinaryFile {
  std::string path;  // as opened; named in error reports
  int handle = -1;
};

void OpenBinaryFile(BinaryFile& file, const std::string& path);
void SeekBinaryFile(BinaryFile& file, std::uint64_t position);
// Reads up to `count` bytes into `buffer`; returns how many arrived.
std::size_t BlockRead(BinaryFile& file, void* buffer, std::size_t count);
void CloseBinaryFile(BinaryFile& file);

}  // namespace pc
