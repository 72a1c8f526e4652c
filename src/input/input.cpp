#include "input/input.hpp"

#include "game/game_loop.hpp"
#include "game/game_state.hpp"
#include "platform/pc.hpp"

namespace palominka {
namespace {

GameState& g = gameState;

// The most a Down press takes the delay to; 32767 + 20 does not fit 16 bits.
constexpr int kLongestSpinDelayMs = 32767;

}  // namespace

MousePress ClassifyMouseSample(std::uint8_t buttons, std::uint8_t last_buttons) {
  if (last_buttons != 0) return MousePress::kNone;
  if (buttons == 1) return MousePress::kLeft;
  if (buttons == 2) return MousePress::kRight;
  return MousePress::kNone;
}

std::int16_t AdjustSpinDelay(std::int16_t delay_ms, std::uint8_t key) {
  int delay = delay_ms;
  if (key == kUpCode) delay -= 20;
  if (key == kDownCode) delay = delay + 20 > kLongestSpinDelayMs ? kLongestSpinDelayMs : delay + 20;
  if (delay < 0) delay = 10;
  return static_cast<std::int16_t>(delay);
}

bool DetectMouse() {
  return pc::MouseReset() != 0;
}

void PollMouse() {
  if (!g.mousePresent) return;
  const auto buttons = static_cast<std::uint8_t>(pc::MouseButtonState());
  if (ClassifyMouseSample(buttons, g.lastButtons) == MousePress::kLeft) g.clickPending = true;
  g.lastButtons = buttons;
}

void PauseWithPolling(int ms) {
  // A sample of the mouse once a millisecond. Between two input events every
  // sample is like the one before it, and such a sample changes nothing: the
  // pause sleeps through them at once and samples when input has come.
  for (int k = 1; k <= ms;) {
    k += pc::DelayUntilInput(ms - k + 1);
    PollMouse();
  }
}

std::uint8_t WaitForKeyOrClick() {
  std::uint8_t code = 0;
  do {
    if (g.mousePresent) {
      const auto buttons = static_cast<std::uint8_t>(pc::MouseButtonState());
      switch (ClassifyMouseSample(buttons, g.lastButtons)) {
        case MousePress::kLeft:
          code = kEnterKey;
          break;
        case MousePress::kRight:
          code = kEscKey;
          break;
        case MousePress::kNone:
          break;
      }
      g.lastButtons = buttons;
    }
    if (pc::KeyWaiting()) code = pc::ReadKeyChar();
    // Until input comes, every pass would find what this one found.
    if (code == 0) pc::IdleUntilInput();
  } while (code == 0);
  return code;
}

bool CheckInput() {
  bool stop = false;
  if (pc::KeyWaiting()) {
    g.lastKey = WaitForKeyOrClick();
    stop = true;
    if (g.lastKey == kEscKey) QuitProgram();
    if (g.lastKey == kF4Code || g.lastKey == kUpCode || g.lastKey == kDownCode) {
      if (g.lastKey == kF4Code) g.soundOn = !g.soundOn;
      g.spinDelayMs = AdjustSpinDelay(g.spinDelayMs, g.lastKey);
      stop = false;
    }
  }
  if (g.clickPending) {
    stop = true;
    g.clickPending = false;
  }
  return stop;
}

}  // namespace palominka
