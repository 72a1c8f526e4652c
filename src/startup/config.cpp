#include "startup/config.hpp"

#include "game/game_state.hpp"
#include "platform/pc.hpp"

namespace palominka {

std::string programDir;

// Placeholder until the program directory is found the full way.
void FindProgramDir() {
  programDir = pc::ProgramPath();
  const auto slash = programDir.rfind('/');
  programDir = slash == std::string::npos ? std::string() : programDir.substr(0, slash + 1);
}

// Placeholder until the configuration file is read: the built-in spin delay.
void LoadConfig() {
  gameState.spinDelayMs = 300;
}

// Placeholder until the default file is written.
void WriteDefaultConfig() {
  pc::ExitProgram(0);
}

void ResetProgramDir() {
  programDir.clear();
}

}  // namespace palominka
