// Any bytes at all, given to the number parser and read by LoadConfig as
// palom.dat: the program must neither crash, nor hang, nor read out of bounds,
// and what it reads must keep the ladder's rules.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.hpp"
#include "game/scoring.hpp"
#include "host/files.hpp"
#include "app/run_simulated.hpp"
#include "platform/pc.hpp"
#include "startup/config.hpp"
#include "startup/parse_number.hpp"

namespace {

// One file held in memory that every open for reading gets; it comes in
// pieces of changing size, as a slow device would deliver it.
class BytesFiles : public host::Files {
 public:
  BytesFiles(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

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
  std::vector<std::string> EntryNames(const std::string&) override { return {}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

void LoadConfigOnly() {
  palominka::ZeroFillGlobals();
  palominka::LoadConfig();
  pc::ExitProgram(0);
}

bool HasDigitOfAnyBase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::int16_t number = palominka::ParseNumber(text);
  if (!HasDigitOfAnyBase(text.substr(0, 255)) && number != 1) __builtin_trap();

  BytesFiles files(data, size);
  sim::SimOptions options;
  options.files = &files;
  options.time_limit_ms = 1000;
  const sim::SimResult result = sim::RunSimulated(std::move(options), &LoadConfigOnly);
  if (result.exit_code != 0 || result.timed_out) __builtin_trap();
  const auto& ladder = palominka::PrizeLadder;
  for (std::size_t i = 1; i <= 7; ++i) {
    if (ladder.names[i].size() > 10) __builtin_trap();
    if (i >= 2 && ladder.thresholds[i] < ladder.thresholds[i - 1]) __builtin_trap();
  }
  return 0;
}
