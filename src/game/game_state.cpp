#include "game/game_state.hpp"

#include "game/reels.hpp"
#include "game/scoring.hpp"
#include "startup/colour_schemes.hpp"
#include "startup/config.hpp"

namespace palominka {

GameState gameState;

void ZeroFillGlobals() {
  gameState = GameState{};
  ResetReels();
  ResetPrizeLadder();
  ResetLogicalColours();
  ResetProgramDir();
}

}  // namespace palominka
