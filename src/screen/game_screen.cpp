#include "screen/game_screen.hpp"

#include "game/game_loop.hpp"
#include "platform/pc.hpp"
#include "screen/logo.hpp"
#include "screen/panels.hpp"
#include "startup/colour_schemes.hpp"

namespace palominka {

const std::array<char, 10> TitleLetters = {'\0', 'P', 'A', 'L', 'O', 'M', 'I', 'N', 'K', 'A'};

namespace {

int C(int slot) {
  return logicalColour[static_cast<std::size_t>(slot)];
}

void DrawTitleLetters(int x, int y_offset) {
  for (int i = 1; i <= 9; ++i)
    pc::OutTextXY(x, 40 * i + y_offset,
                  std::string_view(&TitleLetters[static_cast<std::size_t>(i)], 1));
}

// What only the full mode draws: the ground and everything left of
// the title column except the prize box.
void DrawGroundAndLeftPanels() {
  pc::Bar(0, 0, 640, 480);  // one pixel past the screen on two sides; clipped
  pc::SetTextStyle(pc::kDefaultFont, pc::kHorizontalDirection, 2);
  DrawFramedPanel(25, 450, 470, 476, C(0), kSolidPattern);
  pc::SetColor(C(1));
  pc::OutTextXY(55, 456, kCreditText);
  DrawFramedPanel(20, 20, 260, 140, C(0), kSolidPattern);   // score box
  DrawFramedPanel(285, 20, 430, 140, C(8), kSolidPattern);  // attempts box
  // The inner panel's frame covers the outer one's interior: a 4-pixel c4 band.
  DrawFramedPanel(13, 158, 437, 312, C(4), kReelPattern);
  DrawFramedPanel(15, 160, 435, 310, C(0), kSolidPattern);
  for (int reel = 1; reel <= 3; ++reel)
    DrawFramedPanel(140 * reel - 115, 170, 140 * reel + 5, 300, C(5), kReelPattern);
}

}  // namespace

void DrawGameScreen(std::int16_t partial) {
  pc::SetBkColor(C(7));
  pc::SetFillStyle(pc::kCrossHatchFill, C(14));
  if (partial == 0) DrawGroundAndLeftPanels();
  DrawFramedPanel(25, 335, 470, 435, C(15), kSolidPattern);       // prize box
  DrawFramedPanel(495, 20, 600, 405, C(2), kTitleColumnPattern);  // title column
  DrawFramedPanel(490, 420, 622, 475, C(2), kSolidPattern);       // logo panel
  DrawLogo(491, 421);
  // Shadows first, all of them, then the letters over them.
  pc::SetColor(C(14));
  pc::SetTextStyle(pc::kDefaultFont, pc::kHorizontalDirection, 4);
  DrawTitleLetters(538, 5);
  pc::SetColor(C(1));
  DrawTitleLetters(540, 3);
  InitScoreAndAttempts();
}

}  // namespace palominka
