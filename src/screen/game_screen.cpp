#include "screen/game_screen.hpp"

#include "game/game_loop.hpp"
#include "platform/pc.hpp"
#include "startup/colour_schemes.hpp"

namespace palominka {

// Placeholder until the game screen is built: background colour only.
void DrawGameScreen(std::int16_t partial) {
  pc::SetBkColor(logicalColour[7]);
  (void)partial;
  InitScoreAndAttempts();
}

}  // namespace palominka
