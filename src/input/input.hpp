#pragma once
// Polled mouse and keyboard input: the mouse probe, mouse samples that latch a
// fresh left-button press, pauses that keep sampling, the blocking wait for a key
// or a button, and the non-blocking check made while the reels spin.

#include <cstdint>

namespace palominka {

bool DetectMouse();
void PollMouse();
// Waits `ms` milliseconds in 1 ms steps, sampling the mouse after each.
void PauseWithPolling(int ms);
// Blocks until a key or a fresh button press gives a code: left 13, right 27.
std::uint8_t WaitForKeyOrClick();
// True when the player asked for a stop; handles ESC, F4, Up and Down itself.
bool CheckInput();

// What one mouse sample means, given the buttons of the sample before it.
enum class MousePress { kNone, kLeft, kRight };
MousePress ClassifyMouseSample(std::uint8_t buttons, std::uint8_t last_buttons);

// The spin delay after Up (72) or Down (80); other codes leave it.
std::int16_t AdjustSpinDelay(std::int16_t delay_ms, std::uint8_t key);

}  // namespace palominka
