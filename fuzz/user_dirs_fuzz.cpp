// Any bytes at all as user-dirs.dirs, read back whole through the checked
// reader from a real file (every 64th input) and searched for the pictures
// folder: the search must end,
// stay in bounds and give an absolute folder (the default one when no line
// names it); and the folder, shown on a terminal, holds no control byte.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "base/cp437.hpp"
#include "host/posix/checked_reader.hpp"
#include "host/posix/screenshot_files.hpp"

namespace {

constexpr std::size_t kMaxBytes = 64 * 1024;

const std::string& ScratchFile() {
  static const std::string path = [] {
    char pattern[] = "/tmp/palominka-user-dirs-fuzz-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) std::abort();
    ::close(fd);
    return std::string(pattern);
  }();
  return path;
}

bool HasControlByte(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return text.find("\xC2\x80") != std::string_view::npos ||
         text.find("\xC2\x9B") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Through a real file now and then: the reader's part costs system calls,
  // the search is what the fuzzer explores.
  static unsigned count = 0;
  if (count++ % 64 == 0) {
    std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc) << bytes;
    const host::CheckedFile file = host::ReadCheckedFile(ScratchFile(), kMaxBytes);
    if (file.ok() != (size <= kMaxBytes) || (file.ok() && file.bytes != bytes)) std::abort();
  }

  const std::string home = "/home/p";
  const std::string folder = host::PicturesFolder(nullptr, bytes, home);
  if (folder.empty() || folder[0] != '/') std::abort();
  if (bytes.find("XDG_PICTURES_DIR=") == std::string_view::npos && folder != home + "/Pictures")
    std::abort();
  if (HasControlByte(base::PrintableUtf8(folder))) std::abort();
  return 0;
}
