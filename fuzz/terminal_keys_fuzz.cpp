// Any bytes a terminal may send, arriving in reads of any size, decoded into
// key events and then into what they give the program: no crash, no undefined
// behaviour, never more than a short sequence held back, and everything taken
// once the escape delay is over.

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/terminal/key_decoder.hpp"
#include "platform/keyboard_map.hpp"

namespace {

// Longer than any sequence a key sends, and than any the decoder keeps.
constexpr std::size_t kMostHeldBack = 64;

void Translate(pc::KeyTranslator& keys, const host::DecodedInput& decoded) {
  for (const host::InputEvent& event : decoded.events) (void)keys.Translate(event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte decides where the input is cut into reads.
  const std::size_t cut = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  pc::KeyTranslator keys;
  std::string pending;
  std::uint8_t buttons = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t piece = 1 + (cut + at) % 23;
    pending += bytes.substr(at, piece);
    at += piece;
    // Every other read comes after a pause longer than the escape delay.
    const host::DecodedInput decoded = host::DecodeTerminalInput(pending, (cut >> 7) & at, buttons);
    if (decoded.used > pending.size()) __builtin_trap();
    pending.erase(0, decoded.used);
    if (pending.size() > kMostHeldBack) __builtin_trap();
    buttons = decoded.buttons;
    Translate(keys, decoded);
  }
  const host::DecodedInput rest = host::DecodeTerminalInput(pending, true, buttons);
  if (rest.used != pending.size()) __builtin_trap();
  Translate(keys, rest);
  return 0;
}
