/*
 * A ring whose oldest keystroke sits at head_; an extended key leaves it on the first read, with
 * its scan code held back for the second.
 */
#include "platform/keyboard_buffer.hpp"

namespace pc {

bool KeyboardBuffer::Push(KeyStroke key) {
  if (count_ == kCapacity) return false;
  // With head_ 13 and count_ 4 the stroke lands in slot 17 % 15 = 2.
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

std::uint8_t KeyboardBuffer::ReadKeyChar() {
  if (pending_scan_code_ != 0) {
    const std::uint8_t scan = pending_scan_code_;
    pending_scan_code_ = 0;
    return scan;
  }
  if (count_ == 0) return 0;
  const KeyStroke key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  if (key.character == 0) pending_scan_code_ = key.scan_code;
  return key.character;
}

void KeyboardBuffer::Flush() {
  head_ = 0;
  count_ = 0;
}

}  // namespace pc
