// Any bytes at all, read as a recording: the reader must neither crash, nor
// hang, nor read out of bounds; what it accepts it writes back as text that
// reads back to the same facts, and no byte of its message is a control byte.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/replay/recording.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace host::replay;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParseResult parsed = ParseRecording(text);
  if (!parsed.recording) {
    for (const char c : parsed.error)
      if (c < 0x20 || c > 0x7E) std::abort();
    return 0;
  }
  std::string written = HeaderText(parsed.recording->header);
  for (const Fact& fact : parsed.recording->facts) written += FactLine(fact);
  const ParseResult again = ParseRecording(written);
  if (!again.recording || again.recording->facts.size() != parsed.recording->facts.size())
    std::abort();
  std::string rewritten = HeaderText(again.recording->header);
  for (const Fact& fact : again.recording->facts) rewritten += FactLine(fact);
  if (rewritten != written) std::abort();
  return 0;
}
