// The lock-free ring between the program's thread and the audio callback:
// full and empty at the right counts, and, with two threads at it, every value
// through once and in order.

#include "host/common/spsc_ring.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

using host::common::SpscRing;

TEST(SpscRing, TakesUpToItsCapacityAndGivesBackInOrder) {
  SpscRing<int, 4> ring;
  EXPECT_TRUE(ring.Empty());
  EXPECT_EQ(ring.Front(), nullptr);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(ring.TryPush(i));
  EXPECT_FALSE(ring.TryPush(5)) << "full: nothing stored";
  for (int i = 1; i <= 2; ++i) {
    ASSERT_NE(ring.Front(), nullptr);
    EXPECT_EQ(*ring.Front(), i);
    ring.Pop();
  }
  EXPECT_TRUE(ring.TryPush(5)) << "the indexes wrap";
  EXPECT_TRUE(ring.TryPush(6));
  for (int i = 3; i <= 6; ++i) {
    EXPECT_EQ(*ring.Front(), i);
    ring.Pop();
  }
  EXPECT_TRUE(ring.Empty());
}

TEST(SpscRing, TwoThreadsPassEveryValueOnceInOrder) {
  constexpr int kValues = 200000;
  SpscRing<int, 64> ring;
  std::thread producer([&] {
    for (int i = 0; i < kValues;)
      if (ring.TryPush(i)) ++i;
  });
  int taken = 0, out_of_order = 0;
  while (taken < kValues) {
    const int* value = ring.Front();
    if (value == nullptr) continue;
    if (*value != taken) ++out_of_order;
    ring.Pop();
    ++taken;
  }
  producer.join();
  EXPECT_EQ(out_of_order, 0);
  EXPECT_TRUE(ring.Empty());
}

}  // namespace
