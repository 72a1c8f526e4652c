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

  host::FileError Open(const std::string&, Mode mode, int* handle) override {
    if (mode != Mode::kRead) return host::FileError::kAccessDenied;
    position_ = 0;
    *handle = 5;
    return host::FileError::kNone;
  }
  host::FileError Read(int, void* buffer, std::size_t count, std::size_t* delivered) override {
    const std::size_t piece = 1 + position_ % 61;
    *delivered = std::min({count, piece, size_ - position_});
    if (*delivered > 0) std::memcpy(buffer, data_ + position_, *delivered);
    position_ += *delivered;
    return host::FileError::kNone;
  }
  host::FileError Write(int, const void*, std::size_t) override {
    return host::FileError::kAccessDenied;
  }
  host::FileError Seek(int, std::uint64_t) override { return host::FileError::kNone; }
  host::FileError Close(int) override { return host::FileError::kNone; }
  host::FileError Discard(int) override { return host::FileError::kNone; }
  host::FileError FindSize(const std::string&, std::uint64_t* size) override {
    *size = size_;
    return host::FileError::kNone;
  }
  bool MayCreateIn(const std::string&) override { return true; }
  host::FileError MakeDirectories(const std::string&) override {
    return host::FileError::kAccessDenied;
  }
  // A palom.dat listed in every directory, so that the name lookup is fuzzed too.
  std::vector<std::string> EntryNames(const std::string&) override { return {"PALOM.DAT"}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace fuzzing
