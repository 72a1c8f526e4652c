#include "game/game_loop.hpp"

#include "game/game_state.hpp"
#include "game/reels.hpp"
#include "game/scoring.hpp"
#include "input/input.hpp"
#include "platform/pc.hpp"
#include "screen/game_screen.hpp"
#include "startup/colour_schemes.hpp"
#include "startup/command_line.hpp"
#include "startup/config.hpp"
#include "startup/graphics_startup.hpp"
#include "textui/title_screen.hpp"
#include "textui/toolkit.hpp"

namespace palominka {
namespace {

GameState& g = gameState;

// Spins the reels until the player asks for a stop.
void SpinUntilStop() {
  for (;;) {
    FlushKeyboard();
    PollMouse();
    const int reel = g.drawCount % 3 + 1;
    DrawReel(reel, NextFace(), false);
    PollMouse();
    if (CheckInput()) return;
  }
}

// One game, from drawing its screen to the end of its last stop.
void PlayOneGame() {
  DrawGameScreen(0);
  ShowPrize(1);
  ShowScoreAndAttempts(g.score);
  g.drawCount = 0;
  g.lastKey = WaitForKeyOrClick();
  if (g.lastKey == kEscKey) QuitProgram();
  // NextFace runs before each draw: the order of evaluation matters here.
  for (int reel = 1; reel <= 3; ++reel) {
    const std::int16_t face = NextFace();
    DrawReel(reel, face, true);
  }
  for (;;) {
    SpinUntilStop();
    g.score = EvaluateStop();
    pc::ReseedFromClock();
    ShowScoreAndAttempts(g.score);
    g.drawCount = 0;
    if (g.score < 1 || g.attemptsLeft < 1) return;
  }
}

}  // namespace

void ProgramMain() {
  // Closing the window, Ctrl+C or a signal leave the program the way ESC does,
  // from the first instruction on.
  pc::SetQuitHandler(&QuitProgram);
  ZeroFillGlobals();
  HandleVersionOption();
  ToolkitStartup();
  FindProgramDir();
  g.mousePresent = DetectMouse();
  g.clickPending = false;
  SelectColourScheme(pc::kVgaDriver);
  ParseCommandLine();
  LoadConfig();
  if (g.introOn) ShowTitleScreen();
  StartGraphics();
  for (;;) {
    PlayOneGame();
    if (AskPlayAgain()) QuitProgram();
  }
}

void InitScoreAndAttempts() {
  if (g.attemptsLeft >= 1 && g.attemptsLeft <= 29) {
    g.score = static_cast<std::int16_t>(g.attemptsLeft - 1);
  } else {
    g.score = static_cast<std::int16_t>(9 + pc::RandomBelow(5));
    g.attemptsLeft = static_cast<std::int16_t>(g.score + 1);
  }
}

bool AskPlayAgain() {
  pc::SetTextStyle(pc::kDefaultFont, pc::kHorizontalDirection, 2);
  pc::OutTextXY(50, 413, kPlayAgainPrompt);
  g.lastKey = WaitForKeyOrClick();
  return g.lastKey == 'N' || g.lastKey == 'n' || g.lastKey == kEscKey;
}

void QuitProgram() {
  pc::CloseGraph();
  pc::SetTextWindow(1, 1, 80, 25);
  ShowClosingBanner(kBannerTitle, kBannerYear);
  pc::ExitProgram(0);
}

}  // namespace palominka
