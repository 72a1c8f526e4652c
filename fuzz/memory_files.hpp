#pragma once
// File services over one file held in memory, for the fuzz targets: every open
// for reading gets the same bytes, in pieces of changing size, as a slow device
// would deliver them; nothing can be created.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/files.hpp"

namespace fuzzing {

class MemoryFiles : public host::Files {
 public:
  MemoryFiles(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  int Open(const std::string&, Mode mode, int* handle) override {
    if (mode != Mode::kRead) return host::dos_error::kAccessDenied;
    position_ = 0;
    *handle = 5;
    return host::dos_error::kNone;
  }
  int Read(int, void* buffer, std::size_t count, std::size_t* delivered) override {
    const std::size_t piece = 1 + position_ % 61;
    *delivered = std::min({count, piece, size_ - position_});
    if (*delivered > 0) std::memcpy(buffer, data_ + position_, *delivered);
    position_ += *delivered;
    return host::dos_error::kNone;
  }
  int Write(int, const void*, std::size_t) override { return host::dos_error::kAccessDenied; }
  int Seek(int, std::uint64_t) override { return host::dos_error::kNone; }
  int Close(int) override { return host::dos_error::kNone; }
  int Discard(int) override { return host::dos_error::kNone; }
  int FindSize(const std::string&, std::uint64_t* size) override {
    *size = size_;
    return host::dos_error::kNone;
  }
  bool MayCreateIn(const std::string&) override { return true; }
  int MakeDirectories(const std::string&) override { return host::dos_error::kAccessDenied; }
  // A palom.dat listed in every directory, so that the name lookup is fuzzed too.
  std::vector<std::string> EntryNames(const std::string&) override { return {"PALOM.DAT"}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace fuzzing
