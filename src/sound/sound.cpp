#include "sound/sound.hpp"

#include "game/game_state.hpp"
#include "input/input.hpp"
#include "platform/pc.hpp"
#include "screen/game_screen.hpp"
#include "screen/panels.hpp"
#include "startup/colour_schemes.hpp"

namespace palominka {

const Note EffectTable[3][3] = {
    {{600, 30}, {200, 40}, {0, 0}},
    {{100, 100}, {200, 100}, {300, 100}},
    {{100, 150}, {200, 150}, {300, 150}},
};

const Note FanfareTable[8] = {
    {100, 200}, {200, 100}, {250, 100}, {100, 200}, {100, 200}, {200, 100}, {250, 100}, {100, 200},
};

namespace {

constexpr int kFanfarePasses = 3;
constexpr int kFlashMs = 100;
constexpr int kAfterTuneMs = 100;
constexpr int kBeforeRedrawMs = 500;

// Only glyph pixels are drawn, so drawing the word again in another colour
// recolours the letters and leaves the column around them.
void DrawFanfareWord(int colour) {
  pc::SetTextStyle(pc::kDefaultFont, pc::kHorizontalDirection, 4);
  pc::SetColor(colour);
  for (std::size_t j = 1; j <= kFanfareWord.size(); ++j)
    pc::OutTextXY(535, 60 * static_cast<int>(j) - 10, kFanfareWord.substr(j - 1, 1));
}

}  // namespace

void ToneIfEnabled(std::int16_t frequency_hz) {
  if (gameState.soundOn) pc::ToneOn(frequency_hz);
}

void PlayEffect(int effect, bool legato) {
  for (const Note& note : EffectTable[effect - 1]) {
    if (note.duration_ms != 0) {
      ToneIfEnabled(note.frequency_hz);
      PauseWithPolling(note.duration_ms);
    }
    if (!legato) pc::ToneOff();
  }
  pc::ToneOff();
}

void PlayPrizeFanfare() {
  DrawFramedPanel(495, 20, 600, 405, logicalColour[4], kTitleColumnPattern);
  for (int pass = 1; pass <= kFanfarePasses; ++pass) {
    DrawFanfareWord(logicalColour[15]);
    PauseWithPolling(kFlashMs);
    DrawFanfareWord(logicalColour[2]);
    PauseWithPolling(kFlashMs);
    // The tone runs on from note to note and is stopped once, after the tune.
    for (const Note& note : FanfareTable) {
      if (note.duration_ms == 0) continue;
      ToneIfEnabled(note.frequency_hz);
      PauseWithPolling(note.duration_ms);
    }
    pc::ToneOff();
    PauseWithPolling(kAfterTuneMs);
  }
  PauseWithPolling(kBeforeRedrawMs);
  DrawGameScreen(1);
}

}  // namespace palominka
