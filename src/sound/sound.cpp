#include "sound/sound.hpp"

#include "game/game_state.hpp"
#include "input/input.hpp"
#include "platform/pc.hpp"
#include "screen/game_screen.hpp"

namespace palominka {

const Note EffectTable[3][3] = {
    {{600, 30}, {200, 40}, {0, 0}},
    {{100, 100}, {200, 100}, {300, 100}},
    {{100, 150}, {200, 150}, {300, 150}},
};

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

// Placeholder until the fanfare is built: only its length and its closing
// redraw of the title column.
void PlayPrizeFanfare() {
  PauseWithPolling(3 * 1500 + 500);
  DrawGameScreen(1);
}

}  // namespace palominka
