#pragma once
// Scoring of a stop, the prize ladder, and the score, attempts and prize boxes.

#include <array>
#include <cstdint>
#include <string>

namespace palominka {

struct PrizeLadderTable {
  std::array<std::string, 8> names;        // index 1..7
  std::array<std::int16_t, 9> thresholds;  // index 1..8; 8 is fixed at 32000
};
extern PrizeLadderTable PrizeLadder;

// The new score from the faces on show; plays the matching sound.
std::int16_t EvaluateStop();
// Takes one attempt off and redraws the attempts, score and (in a band) prize box.
void ShowScoreAndAttempts(std::int16_t score);
void ShowPrize(int prize);
void ResetPrizeLadder();

}  // namespace palominka
