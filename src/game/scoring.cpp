#include "game/scoring.hpp"

#include <algorithm>
#include <cstdlib>

#include "game/game_state.hpp"
#include "game/reels.hpp"
#include "platform/pc.hpp"
#include "screen/panels.hpp"
#include "sound/sound.hpp"
#include "startup/colour_schemes.hpp"

namespace palominka {

PrizeLadderTable PrizeLadder;

namespace {

GameState& g = gameState;

constexpr int kHighestScore = 32767;
constexpr int kLowestScore = -32768;
constexpr int kBoxTextSize = 7;
constexpr int kPrizeTextSize = 5;
constexpr int kPromptTextSize = 3;

// The value / 10^decimals as a fixed-point number with `decimals` decimals and
// its first two characters removed: "0.0009" gives "0009", "1.2345" "2345".
std::string FixedPointWithoutFirstTwo(int value, int decimals) {
  int scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const int magnitude = std::abs(value);
  std::string fraction = std::to_string(magnitude % scale);
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  std::string text = value < 0 ? "-" : "";
  text.append(std::to_string(magnitude / scale)).append(".").append(fraction);
  return text.substr(2);
}

int C(int slot) {
  return logicalColour[static_cast<std::size_t>(slot)];
}

}  // namespace

StopOutcome ClassifyFaces(std::int16_t f1, std::int16_t f2, std::int16_t f3) {
  if (f1 == f2 && f2 == f3) return StopOutcome::kTriple;
  if (f1 == f2 || f2 == f3 || f3 == f1) return StopOutcome::kPair;
  return StopOutcome::kAllDifferent;
}

std::int16_t ScoreAfterStop(std::int16_t score, StopOutcome outcome) {
  int result = score;
  switch (outcome) {
    case StopOutcome::kTriple:
      result = score * 3;
      break;
    case StopOutcome::kPair:
      result = score * 2;
      break;
    case StopOutcome::kAllDifferent: {
      // score / 2 - 0.5 is a whole or a half number; a half goes to the even
      // neighbour.
      const int twice_result = score - 1;
      const int below = twice_result >= 0 ? twice_result / 2 : -((1 - twice_result) / 2);
      result = twice_result % 2 == 0 ? below : (below % 2 == 0 ? below : below + 1);
      break;
    }
  }
  return static_cast<std::int16_t>(std::clamp(result, kLowestScore, kHighestScore));
}

std::string ScoreText(std::int16_t score) {
  return FixedPointWithoutFirstTwo(score, 4);
}

std::string AttemptsText(std::int16_t attempts) {
  // Only -1 occurs: after the one stop of a game that opened with no attempt
  // left to show. None are left, and the box says so.
  if (attempts < 0) return "00";
  return FixedPointWithoutFirstTwo(attempts, 2);
}

std::int16_t EvaluateStop() {
  const StopOutcome outcome = ClassifyFaces(ReelFaces[1], ReelFaces[2], ReelFaces[3]);
  // Computed before the fanfare, whose closing redraw sets `score` anew.
  const std::int16_t result = ScoreAfterStop(g.score, outcome);
  switch (outcome) {
    case StopOutcome::kTriple:
      PlayPrizeFanfare();
      break;
    case StopOutcome::kPair:
      PlayEffect(kPairEffect, false);
      break;
    case StopOutcome::kAllDifferent:
      PlayEffect(kNoMatchEffect, true);
      break;
  }
  return result;
}

void ShowScoreAndAttempts(std::int16_t score) {
  g.attemptsLeft = static_cast<std::int16_t>(g.attemptsLeft - 1);
  DrawFramedPanel(285, 20, 430, 140, static_cast<std::uint16_t>(C(12)), kSolidPattern);
  pc::SetTextStyle(pc::kDefaultFont, pc::kHorizontalDirection, kBoxTextSize);
  pc::SetColor(C(8));
  pc::OutTextXY(310, 57, AttemptsText(g.attemptsLeft));
  DrawFramedPanel(20, 20, 260, 140, static_cast<std::uint16_t>(C(0)), kSolidPattern);
  pc::OutTextXY(35, 57, ScoreText(score));
  // Both comparisons strict: a score on a threshold leaves the box as it is.
  const auto& t = PrizeLadder.thresholds;
  for (std::size_t i = 1; i <= 7; ++i)
    if (t[i] < score && score < t[i + 1]) ShowPrize(static_cast<int>(i));
}

void ShowPrize(int prize) {
  DrawFramedPanel(25, 335, 470, 435, static_cast<std::uint16_t>(C(15)), kSolidPattern);
  pc::SetColor(C(8));
  pc::SetTextStyle(pc::kDefaultFont, pc::kHorizontalDirection, kPrizeTextSize);
  pc::OutTextXY(50, 365, PrizeLadder.names[static_cast<std::size_t>(prize)]);
  // Left in force for what comes next without settings of its own, such as
  // the play-again prompt.
  pc::SetTextStyle(pc::kDefaultFont, pc::kHorizontalDirection, kPromptTextSize);
  pc::SetColor(C(4));
}

void ResetPrizeLadder() {
  PrizeLadder.names = {"",        "Fen",     "Zehlicka",   "Radio",
                       "Friteza", "Vysavac", "Hi-Fi veza", "Satelit"};
  PrizeLadder.thresholds = {0, 0, 50, 100, 500, 1000, 1500, 2000, 32000};
}

}  // namespace palominka
