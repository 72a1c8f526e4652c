// Loaded into the real program (LD_PRELOAD) by the pad's game test: once the
// program has started SDL's controller part, it attaches one of SDL's virtual
// gamepads and presses its buttons as the test asks.
//
//   VIRTUAL_PAD_COMMANDS  a FIFO; each line is an SDL controller button
//                         number, pressed, held for 300 ms, then let go
//   VIRTUAL_PAD_LOG       "attached" once the pad is there, then "done N"
//                         after the N-th button was let go

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

void Log(const char* path, const std::string& line) {
  std::ofstream log(path, std::ios::app);
  log << line << '\n';
}

void Run(std::string commands, std::string log) {
  while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  SDL_Joystick* pad = index < 0 ? nullptr : SDL_JoystickOpen(index);
  if (pad == nullptr) {
    Log(log.c_str(), std::string("failed ") + SDL_GetError());
    return;
  }
  Log(log.c_str(), "attached");
  std::ifstream fifo(commands);
  int done = 0;
  for (int button; fifo >> button;) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SDL_JoystickSetVirtualButton(pad, button, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Log(log.c_str(), "done " + std::to_string(++done));
  }
}

[[gnu::constructor]] void StartVirtualPad() {
  const char* commands = std::getenv("VIRTUAL_PAD_COMMANDS");
  const char* log = std::getenv("VIRTUAL_PAD_LOG");
  if (commands == nullptr || log == nullptr) return;
  std::thread(Run, std::string(commands), std::string(log)).detach();
}

}  // namespace
