#pragma once
// The BIOS keyboard buffer: room for 15 keystrokes, a keystroke beyond that is
// dropped, as on a PC. Reading gives the character, or 0 and then the scan code
// of an extended key.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

// A keystroke as the PC keyboard buffer holds it: a character, or character 0
// and the scan code of an extended key (F1..F10, arrows, Home, ...).
struct KeyStroke {
  std::uint8_t character = 0;
  std::uint8_t scan_code = 0;

  static constexpr KeyStroke Char(std::uint8_t c) { return {c, 0}; }
  static constexpr KeyStroke Extended(std::uint8_t scan) { return {0, scan}; }
  bool operator==(const KeyStroke&) const = default;
};

// Scan codes of the extended keys the program looks for, as the BIOS gives them.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF4 = 62;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kDown = 80;
}  // namespace scan

class KeyboardBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // False when the buffer was full and the keystroke was dropped.
  bool Push(KeyStroke key);
  bool KeyWaiting() const { return count_ > 0 || pending_scan_code_ != 0; }
  // The next character; for an extended key 0 now and its scan code next time.
  // 0 when nothing is waiting.
  std::uint8_t ReadKeyChar();
  // Empties the BIOS buffer, as DOS's flush does. The scan code still owed for
  // an extended key whose 0 was already read is kept by the reader, not the BIOS.
  void Flush();
  std::size_t size() const { return count_; }

 private:
  std::array<KeyStroke, kCapacity> keys_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::uint8_t pending_scan_code_ = 0;
};

}  // namespace pc
