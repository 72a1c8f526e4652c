// Input handed from the window to the program: a button state is shown long
// enough to be sampled; keys are never held back.

#include "host/common/input_queue.hpp"

#include <gtest/gtest.h>

namespace {

using host::InputEvent;
using host::common::InputQueue;
using host::common::kButtonHoldMs;

std::vector<InputEvent> DrainAt(InputQueue& q, std::int64_t now_ms) {
  std::vector<InputEvent> out;
  q.Drain(now_ms, out);
  return out;
}

TEST(InputQueue, AClickThatArrivesWholeIsStillSeenAsAPress) {
  InputQueue q;
  q.Push(InputEvent::Buttons(1));
  q.Push(InputEvent::Buttons(0));
  q.Push(InputEvent::Text(U'x'));

  auto first = DrainAt(q, 1000);
  ASSERT_EQ(first.size(), 2u);  // the key, and the press
  EXPECT_EQ(first[0].kind, InputEvent::Kind::kText);
  EXPECT_EQ(first[1].buttons, 1);
  // The release waits while the press is shown...
  EXPECT_TRUE(DrainAt(q, 1000 + kButtonHoldMs - 1).empty());
  EXPECT_EQ(q.NextDeliveryMs(1003), 1000 + kButtonHoldMs);
  // ...and comes once it has been.
  auto second = DrainAt(q, 1000 + kButtonHoldMs);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].buttons, 0);
  EXPECT_EQ(q.NextDeliveryMs(2000), std::nullopt);
}

TEST(InputQueue, KeysAndQuitPassAHeldBackButtonChange) {
  InputQueue q;
  q.Push(InputEvent::Buttons(2));
  DrainAt(q, 50);
  q.Push(InputEvent::Buttons(0));
  q.Push(InputEvent::Press(host::Key::kUp));
  q.Push(InputEvent::Quit());
  EXPECT_EQ(q.NextDeliveryMs(51), 51);
  auto out = DrainAt(q, 51);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].key.key, host::Key::kUp);
  EXPECT_EQ(out[1].kind, InputEvent::Kind::kQuit);
  EXPECT_EQ(q.NextDeliveryMs(52), 50 + kButtonHoldMs);
}

TEST(InputQueue, ButtonChangesFarApartPassAtOnce) {
  InputQueue q;
  for (std::int64_t t = 0; t < 100; t += 20) {
    q.Push(InputEvent::Buttons(t % 40 == 0 ? 1 : 0));
    EXPECT_EQ(DrainAt(q, t).size(), 1u) << t;
  }
}

}  // namespace
