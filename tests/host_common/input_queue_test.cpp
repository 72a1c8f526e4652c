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

// A flood of input (a stuck key, a script) keeps the first keys with their
// text, drops the rest with theirs, never a quit, and the buttons end as held.
TEST(InputQueue, IsBoundedAndDropsWhatCouldNotBeReadInTime) {
  using host::common::kMaxWaitingButtonChanges;
  using host::common::kMaxWaitingKeys;
  InputQueue q;
  for (std::size_t i = 0; i < 100000; ++i) {
    q.Push(InputEvent::Press(host::Key::kSpace));
    q.Push(InputEvent::Text(U' ', true));
    q.Push(InputEvent::Buttons(static_cast<std::uint8_t>(i % 2)));
  }
  q.Push(InputEvent::Text(U'q'));  // typed on its own: dropped as well
  q.Push(InputEvent::Quit());
  q.Push(InputEvent::Buttons(4));

  std::vector<InputEvent> out;
  for (std::int64_t t = 0;
       t <= static_cast<std::int64_t>(kMaxWaitingButtonChanges + 1) * host::common::kButtonHoldMs;
       t += host::common::kButtonHoldMs) {
    q.Drain(t, out);
  }
  std::size_t keys = 0, texts = 0, quits = 0, buttons = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    switch (out[i].kind) {
      case InputEvent::Kind::kKey:
        ++keys;
        ASSERT_LT(i + 1, out.size());
        EXPECT_EQ(out[i + 1].kind, InputEvent::Kind::kText) << "a key lost its text";
        break;
      case InputEvent::Kind::kText:
        ++texts;
        break;
      case InputEvent::Kind::kQuit:
        ++quits;
        break;
      case InputEvent::Kind::kMouseButtons:
        ++buttons;
        break;
    }
  }
  EXPECT_EQ(keys, kMaxWaitingKeys);
  EXPECT_EQ(texts, kMaxWaitingKeys);
  EXPECT_EQ(quits, 1u);
  EXPECT_EQ(buttons, kMaxWaitingButtonChanges);
  EXPECT_EQ(out.back().buttons, 4) << "the last button state must be the one delivered last";

  // Once read, the queue takes keys again.
  q.Push(InputEvent::Press(host::Key::kEscape));
  out.clear();
  q.Drain(1000000, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key.key, host::Key::kEscape);
}
