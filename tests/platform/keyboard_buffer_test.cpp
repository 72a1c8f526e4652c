#include "platform/keyboard_buffer.hpp"

#include <gtest/gtest.h>

namespace {

using pc::KeyStroke;

TEST(KeyboardBuffer, HoldsFifteenKeystrokesAndDropsTheNext) {
  pc::KeyboardBuffer buffer;
  for (int i = 0; i < 16; ++i) buffer.Push(KeyStroke::Char(static_cast<std::uint8_t>('a' + i)));
  EXPECT_EQ(buffer.size(), 15u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(buffer.ReadKeyChar(), 'a' + i);
  EXPECT_FALSE(buffer.KeyWaiting());
  EXPECT_EQ(buffer.ReadKeyChar(), 0);
}

TEST(KeyboardBuffer, ExtendedKeyReadsAsZeroThenItsScanCode) {
  pc::KeyboardBuffer buffer;
  buffer.Push(KeyStroke::Extended(pc::scan::kF4));
  buffer.Push(KeyStroke::Char('n'));
  EXPECT_EQ(buffer.ReadKeyChar(), 0);
  EXPECT_TRUE(buffer.KeyWaiting());
  EXPECT_EQ(buffer.ReadKeyChar(), 62);
  EXPECT_EQ(buffer.ReadKeyChar(), 'n');
}

TEST(KeyboardBuffer, FlushEmptiesTheBuffer) {
  pc::KeyboardBuffer buffer;
  for (int i = 0; i < 15; ++i) buffer.Push(KeyStroke::Char('x'));
  buffer.Flush();
  EXPECT_FALSE(buffer.KeyWaiting());
  buffer.Push(KeyStroke::Char('y'));  // room again after the flush
  EXPECT_EQ(buffer.ReadKeyChar(), 'y');
}

// The flush empties the BIOS buffer only: the scan code still owed for an
// extended key whose 0 was read stays with the reader, as on DOS.
TEST(KeyboardBuffer, FlushKeepsTheScanCodeOwedForAnExtendedKey) {
  pc::KeyboardBuffer buffer;
  buffer.Push(KeyStroke::Extended(pc::scan::kUp));
  buffer.Push(KeyStroke::Char('x'));
  EXPECT_EQ(buffer.ReadKeyChar(), 0);
  buffer.Flush();
  EXPECT_TRUE(buffer.KeyWaiting());
  EXPECT_EQ(buffer.ReadKeyChar(), pc::scan::kUp);
  EXPECT_FALSE(buffer.KeyWaiting()) << "the 'x' went with the flush";
}

}  // namespace
