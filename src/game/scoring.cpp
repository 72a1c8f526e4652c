#include "game/scoring.hpp"

#include "game/game_state.hpp"
#include "sound/sound.hpp"

namespace palominka {

PrizeLadderTable PrizeLadder;

// Placeholder until scoring is built: the score stays, the no-match effect plays.
std::int16_t EvaluateStop() {
  PlayEffect(kNoMatchEffect, true);
  return gameState.score;
}

// Placeholder until the boxes are drawn: only the attempt is used up.
void ShowScoreAndAttempts(std::int16_t score) {
  (void)score;
  --gameState.attemptsLeft;
}

// Placeholder until the prize box is drawn.
void ShowPrize(int prize) {
  (void)prize;
}

void ResetPrizeLadder() {
  PrizeLadder.names = {"",        "Fen",     "Zehlicka",   "Radio",
                       "Friteza", "Vysavac", "Hi-Fi veza", "Satelit"};
  PrizeLadder.thresholds = {0, 0, 50, 100, 500, 1000, 1500, 2000, 32000};
}

}  // namespace palominka
