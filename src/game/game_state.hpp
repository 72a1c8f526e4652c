#pragma once
// The global record of the game that every part of the program reads and writes.

#include <cstdint>

namespace palominka {

struct GameState {
  std::int16_t score;
  std::int16_t attemptsLeft;
  std::int16_t drawCount;
  std::int16_t spinDelayMs;
  std::uint8_t lastKey;
  bool soundOn;
  bool introOn;
  bool mousePresent;
  bool clickPending;
  std::uint8_t lastButtons;
};

extern GameState gameState;

// Key codes the program compares with.
inline constexpr std::uint8_t kEnterKey = 13;
inline constexpr std::uint8_t kEscKey = 27;
inline constexpr std::uint8_t kF4Code = 62;
inline constexpr std::uint8_t kUpCode = 72;
inline constexpr std::uint8_t kDownCode = 80;

// Program start: every global without a built-in value becomes zero, every table
// with one gets it back.
void ZeroFillGlobals();

}  // namespace palominka
