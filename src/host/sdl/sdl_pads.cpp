/*
 * Polls game controllers and turns newly pressed buttons into program keys. Start takes SDL's
 * controller subsystem and opens what is connected; Read then refreshes SDL's state, drops pads
 * that went away, opens new ones and compares the buttons with the bits kept from the read before.
 * MsUntilRead tells the caller how long it may wait for the next read.
 */
#include "host/sdl/sdl_pads.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>

#include "host/common/pad_keys.hpp"
#include "host/sdl/sdl_init.hpp"

namespace host::sdl {
namespace {

std::optional<common::PadButton> PadButtonOf(int button) {
  using common::PadButton;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::kA;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::kB;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::kX;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::kY;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::kBack;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return PadButton::kGuide;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::kStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::kLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::kRightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::kDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::kDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::kDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::kDpadRight;
    default:
      return std::nullopt;
  }
}

// SDL's buttons numbered after the d-pad's right are not read. Each button takes one bit of a
// Pad's 32-bit mask, so this count must not exceed 32.
constexpr int kButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;

}  // namespace

bool Gamepads::Start() {
  if (started_) return true;
  if (!AcquireSdl(SDL_INIT_GAMECONTROLLER)) return false;
  // No joystick or controller events: the pads are read, not waited for.
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
  started_ = true;
  OpenNewPads();
  return true;
}

void Gamepads::Stop() {
  if (!started_) return;
  // The controllers must be closed while the subsystem is still held, hence before ReleaseSdl.
  for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  ReleaseSdl(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void Gamepads::OpenNewPads() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The device index can shift as pads come and go; the instance id stays with one connection,
    // so it shows whether a pad is already open.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    if (std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.instance == id; }))
      continue;
    SDL_GameController* controller = SDL_GameControllerOpen(i);
    if (controller == nullptr) continue;
    Pad pad{controller, id, 0};
    // What is held as it comes is not a press.
    for (int b = 0; b < kButtons; ++b)
      if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b)))
        pad.held |= 1u << b;
    pads_.push_back(pad);
  }
}

void Gamepads::Read(std::int64_t now_ms, std::vector<Key>& pressed) {
  if (!started_ || (!pads_.empty() && now_ms < next_read_ms_)) return;
  // Reads every joystick's state and finds the ones plugged in or out.
  SDL_GameControllerUpdate();
  // The predicate also closes the controller, since the entry about to be erased holds its handle.
  std::erase_if(pads_, [](const Pad& pad) {
    if (SDL_GameControllerGetAttached(pad.controller)) return false;
    SDL_GameControllerClose(pad.controller);
    return true;
  });
  OpenNewPads();
  for (Pad& pad : pads_) {
    std::uint32_t held = 0;
    for (int b = 0; b < kButtons; ++b) {
      if (!SDL_GameControllerGetButton(pad.controller, static_cast<SDL_GameControllerButton>(b)))
        continue;
      held |= 1u << b;
      // Only a bit going from 0 to 1 is a press: with 0b01 held before and 0b11 now, button 1
      // alone can give a key.
      if ((pad.held & (1u << b)) != 0) continue;
      if (const auto button = PadButtonOf(b))
        if (const auto key = common::PadButtonKey(*button)) pressed.push_back(*key);
    }
    pad.held = held;
  }
  if (!pads_.empty()) next_read_ms_ = now_ms + kReadEveryMs;
}

int Gamepads::MsUntilRead(std::int64_t now_ms) const {
  if (!started_ || pads_.empty()) return -1;
  // An overdue read gives 0, so it is not mistaken for the -1 above: due at 1010, asking at 1004
  // gives 6 and at 1015 gives 0.
  return static_cast<int>(std::max<std::int64_t>(0, next_read_ms_ - now_ms));
}

}  // namespace host::sdl
