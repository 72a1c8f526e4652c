/*
 * Puts the shared game record and the other modules' tables back to their starting values.
 */
#include "game/game_state.hpp"

#include "game/reels.hpp"
#include "game/scoring.hpp"
#include "screen/logo.hpp"
#include "startup/colour_schemes.hpp"
#include "startup/config.hpp"

namespace palominka {

GameState gameState;

void ZeroFillGlobals() {
  // GameState has no member initialisers, so the braces zero every field.
  gameState = GameState{};
  ResetReels();
  ResetPrizeLadder();
  ResetLogicalColours();
  ResetProgramDir();
  ResetLogo();
}

}  // namespace palominka
