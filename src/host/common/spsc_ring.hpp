#pragma once
// A fixed-size queue between exactly one producing and one consuming thread,
// without locks or allocation: each side only ever stores its own index, and
// an index is published with release order after the slot it covers is
// written (or read). Safe for the audio thread, which must never wait.

#include <array>
#include <atomic>
#include <cstddef>

namespace host::common {

template <typename T, std::size_t kCapacity>
class SpscRing {
  static_assert(kCapacity > 0 && (kCapacity & (kCapacity - 1)) == 0,
                "the capacity is a power of two, so that the indexes may wrap");

 public:
  // Producer: false, and nothing stored, when the ring is full.
  bool TryPush(const T& value) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == kCapacity) return false;
    slots_[tail % kCapacity] = value;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer: the oldest value, or null when the ring is empty. It stays valid
  // until Pop.
  const T* Front() const {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return nullptr;
    return &slots_[head % kCapacity];
  }
  // Consumer: drops the oldest value (there must be one).
  void Pop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

  // Either side; from the other side it may be out of date by the time it is used.
  bool Empty() const {
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
  }

 private:
  std::array<T, kCapacity> slots_{};
  // Kept on cache lines of their own, so that the two threads do not fight
  // over one line at every edge.
  alignas(64) std::atomic<std::size_t> head_{0};  // written by the consumer only
  alignas(64) std::atomic<std::size_t> tail_{0};  // written by the producer only
};

}  // namespace host::common
