#pragma once
// Speaker effects: the tick of a reel redraw, the pair and no-match effects, and
// the prize fanfare.

#include <cstdint>
#include <string_view>

namespace palominka {

struct Note {
  std::int16_t frequency_hz;
  std::int16_t duration_ms;  // 0: the note is skipped
};

extern const Note EffectTable[3][3];
// The tune of the prize fanfare; one pass lasts 1200 ms.
extern const Note FanfareTable[8];
// Flashed in the title column, one letter under the other.
inline constexpr std::string_view kFanfareWord = "PREMIA";

inline constexpr int kTickEffect = 1;
inline constexpr int kPairEffect = 2;
inline constexpr int kNoMatchEffect = 3;

// Starts a tone when sound is on; never stops one.
void ToneIfEnabled(std::int16_t frequency_hz);
// Plays effect 1..3; with legato off every note is cut before the next.
void PlayEffect(int effect, bool legato);
// The triple-match tune and its flashing word; ends by redrawing the title column.
void PlayPrizeFanfare();

}  // namespace palominka
