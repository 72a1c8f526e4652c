#include "game/reels.hpp"

#include "game/game_state.hpp"
#include "input/input.hpp"
#include "platform/pc.hpp"
#include "sound/sound.hpp"

namespace palominka {

std::array<std::int16_t, 29> FaceSequence{};
std::array<std::int16_t, 4> ReelFaces{};

// Placeholder until the face sequence is built: a new random face every time.
std::int16_t NextFace() {
  ++gameState.drawCount;
  if (gameState.drawCount == 1) pc::ReseedFromClock();
  return static_cast<std::int16_t>(pc::RandomBelow(6) + 1);
}

// Placeholder until the reel windows are drawn: records the face and keeps the
// timing of a redraw.
void DrawReel(int reel, std::int16_t face, bool quick) {
  ReelFaces[static_cast<std::size_t>(reel)] = face;
  PollMouse();
  if (!quick) PauseWithPolling(gameState.spinDelayMs);
  PlayEffect(kTickEffect, true);
}

void ResetReels() {
  FaceSequence.fill(0);
  ReelFaces.fill(0);
}

}  // namespace palominka
