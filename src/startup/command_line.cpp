#include "startup/command_line.hpp"

#include "game/game_state.hpp"
#include "platform/pc.hpp"
#include "startup/config.hpp"

namespace palominka {

// Placeholder until every option is handled: /u, /s and /d.
void ParseCommandLine() {
  gameState.introOn = true;
  gameState.soundOn = true;
  for (int i = 1; i <= pc::ArgumentCount(); ++i) {
    const std::string argument = pc::Argument(i);
    if (argument == "/u" || argument == "/U") gameState.introOn = false;
    if (argument == "/s" || argument == "/S") gameState.soundOn = false;
    if (argument == "/d" || argument == "/D") WriteDefaultConfig();
  }
}

}  // namespace palominka
