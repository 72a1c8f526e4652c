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

// What three faces make of a stop.
enum class StopOutcome { kTriple, kPair, kAllDifferent };
StopOutcome ClassifyFaces(std::int16_t f1, std::int16_t f2, std::int16_t f3);

// The score after a stop: a triple triples it and a pair doubles it, both held
// at 32767; three different faces take it to score / 2 - 0.5, rounded to the
// nearest integer with ties to the even one.
std::int16_t ScoreAfterStop(std::int16_t score, StopOutcome outcome);

// The texts of the boxes: the score as its last four digits ("0009"), the
// attempts as two ("07"); a negative count of attempts shows as "00".
std::string ScoreText(std::int16_t score);
std::string AttemptsText(std::int16_t attempts);

// The new score from the faces on show; plays the matching sound.
std::int16_t EvaluateStop();
// Takes one attempt off and redraws the attempts, score and (in a band) prize box.
void ShowScoreAndAttempts(std::int16_t score);
void ShowPrize(int prize);
void ResetPrizeLadder();

}  // namespace palominka
