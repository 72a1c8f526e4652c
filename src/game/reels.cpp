/*
 * Produces the faces for the reels and draws them. NextFace advances the shared drawCount and
 * either rolls a new face or replays a stored one; DrawReel paints the face and records it in
 * ReelFaces, from which a stop is scored. Setting drawCount to zero starts a new sequence.
 */
#include "game/reels.hpp"

#include <string_view>

#include "game/game_state.hpp"
#include "input/input.hpp"
#include "platform/pc.hpp"
#include "screen/panels.hpp"
#include "sound/sound.hpp"
#include "startup/colour_schemes.hpp"

namespace palominka {

std::array<std::int16_t, 29> FaceSequence{};
std::array<std::int16_t, 4> ReelFaces{};

const std::array<std::array<std::uint8_t, 8>, 7> DieTable = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 0, 0, 0},  // 1: centre
    {0, 0, 1, 0, 0, 0, 1, 0},  // 2: top right, bottom left
    {0, 0, 1, 0, 1, 0, 1, 0},  // 3: the diagonal
    {0, 1, 1, 0, 0, 0, 1, 1},  // 4: the corners
    {0, 1, 1, 0, 1, 0, 1, 1},  // 5: the corners and the centre
    {0, 1, 1, 1, 0, 1, 1, 1},  // 6: two columns of three
}};
const std::array<std::int16_t, 8> PipX = {0, 30, 90, 30, 60, 90, 30, 90};
const std::array<std::int16_t, 8> PipY = {0, 35, 35, 65, 65, 65, 95, 95};

namespace {

GameState& g = gameState;

constexpr int kSequenceLength = 28;
constexpr char kHeart = 3;
constexpr int kPipTextSize = 3;

}  // namespace

std::int16_t NextFace() {
  ++g.drawCount;
  // The count only ever grows by one, so this turns 57 into 29.
  if (g.drawCount > 2 * kSequenceLength) g.drawCount -= kSequenceLength;
  if (g.drawCount == 1) pc::ReseedFromClock();
  if (g.drawCount <= kSequenceLength) {
    const auto face = static_cast<std::int16_t>(pc::RandomBelow(6) + 1);
    FaceSequence[static_cast<std::size_t>(g.drawCount)] = face;
    return face;
  }
  // Draw 29 replays entry 1 and draw 56 entry 28; draw 57 has just become 29 and starts over.
  return FaceSequence[static_cast<std::size_t>(g.drawCount - kSequenceLength)];
}

void DrawReel(int reel, std::int16_t face, bool quick) {
  ReelFaces[static_cast<std::size_t>(reel)] = face;
  // Reel 1 spans x 25..145, reel 2 165..285 and reel 3 305..425.
  DrawFramedPanel(static_cast<std::int16_t>(140 * reel - 115), 170,
                  static_cast<std::int16_t>(140 * reel + 5), 300, logicalColour[15], kSolidPattern);
  PollMouse();
  pc::SetColor(logicalColour[5]);
  pc::SetTextStyle(pc::kDefaultFont, pc::kHorizontalDirection, kPipTextSize);
  PollMouse();
  // The length is given because the single character has no terminating zero.
  const std::string_view heart(&kHeart, 1);
  const auto& pips = DieTable[static_cast<std::size_t>(face)];
  for (std::size_t position = 1; position <= 7; ++position) {
    if (pips[position] != 1) continue;
    // The centre pip of reel 1 lands at x 0 + 16 + 60 = 76, y 156 + 65 = 221.
    pc::OutTextXY(140 * (reel - 1) + 16 + PipX[position], 156 + PipY[position], heart);
    PollMouse();
  }
  if (!quick) PauseWithPolling(g.spinDelayMs);
  PlayEffect(kTickEffect, true);
}

void ResetReels() {
  FaceSequence.fill(0);
  ReelFaces.fill(0);
}

}  // namespace palominka
