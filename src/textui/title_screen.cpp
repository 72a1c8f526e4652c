/*
 * Draws the title screen in text mode and animates it until input comes. ShowTitleScreen opens a
 * framed window, then writes the fixed texts at cells counted from the window's inside. After that
 * it repeats rounds of two moving bands, left then right, which share one ring string, so the text
 * runs on from band to band. The loop asks CheckInput after each full round.
 */
#include "textui/title_screen.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/scoring.hpp"
#include "input/input.hpp"
#include "platform/pc.hpp"
#include "screen/game_screen.hpp"
#include "sound/sound.hpp"
#include "startup/colour_schemes.hpp"
#include "textui/maker_texts.hpp"
#include "textui/toolkit.hpp"

namespace palominka {
namespace {

constexpr char kHeart = 3;

// Screen cells of the frame's corners. The inside runs from (8, 2) to (74, 23), which gives the
// positions below a window of 67 columns and 22 rows.
constexpr std::int16_t kFrameX1 = 7, kFrameY1 = 1, kFrameX2 = 75, kFrameY2 = 24;
constexpr std::string_view kFrameTitle = "Palominka";

// Positions inside the frame.
constexpr std::int16_t kTitleColumn = 20, kTitleRow = 3;
constexpr std::int16_t kPrizeColumn = 20, kThresholdColumn = 45, kFirstPrizeRow = 4;
constexpr std::int16_t kTextColumn = 4;
constexpr std::int16_t kGreetingRow = 13, kControlsRow = 17, kAddressRow = 21;
// The credit's cell as first asked for, column 50 of row 23, lies below the
// window; it goes to the nearest row that exists, under the address line.
constexpr std::int16_t kCreditColumn = 50, kCreditRow = 22;
constexpr std::int16_t kLeftBandColumn = 4, kRightBandColumn = 53, kFirstBandRow = 4;

constexpr int kBandRows = 7;
constexpr int kStepMs = 20;
// Multiplied by the step number 1..7, so the left band climbs from 100 to 700 Hz and the right one
// from 300 to 2100 Hz.
constexpr std::int16_t kLeftBandStepHz = 100;
constexpr std::int16_t kRightBandStepHz = 300;

constexpr std::array<std::string_view, 3> kGreeting = {
    "   Zdravim  Vas  pri  mojej verzii, ktora bola  vypracovana",
    "   podla  znamej sutaznej hry, a  na vsetky  doteraz  zname",
    "   graficke karty. Prajem Vam prijemnu zabavu bez namaceni.",
};
constexpr std::array<std::string_view, 3> kControls = {
    "   ovladanie: pokracuj (medzera, lave tlacitko mysi)",
    "   ---------- koniec (ESC, prave tlacitko mysi) zvuk (F4)",
    "              sipka hore,dole (rychlost hry)",
};

std::string TitleLine() {
  std::string line = " ";
  for (int i = 1; i <= 9; ++i) {
    line += TitleLetters[static_cast<std::size_t>(i)];
    line += ' ';
  }
  return line + " ver. 3.0";
}

// Right-aligned in 4 columns; a wider number takes what it needs.
std::string RightAligned4(std::int16_t number) {
  const std::string digits = std::to_string(number);
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, ' ') + digits;
}

void WriteLines(std::int16_t first_row, const std::array<std::string_view, 3>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    WriteAt(kTextColumn, static_cast<std::int16_t>(first_row + i), lines[i]);
}

// One step of a band: the ring one character further on, with a short tone.
void BandStep(std::string& ring, std::int16_t column, int i, std::int16_t step_hz) {
  // The ring is the caller's own string, so the turn is kept for the next step. A round has 14
  // steps and the ring 13 characters, so each round starts one character further on than the last.
  std::rotate(ring.begin(), ring.begin() + 1, ring.end());
  WriteAt(column, static_cast<std::int16_t>(kFirstBandRow + i), ring);
  SetCursorVisible(false);
  ToneIfEnabled(static_cast<std::int16_t>(step_hz * i));
  PauseWithPolling(kStepMs);
  // Comes after the pause, which is what gives the tone its length.
  pc::ToneOff();
}

}  // namespace

void ShowTitleScreen() {
  SetColours(0, 15);
  pc::ClearWindow();
  SetColours(logicalColour[1], logicalColour[14]);
  OpenFramedWindow(kFrameX1, kFrameY1, kFrameX2, kFrameY2, kFrameTitle, 1);

  pc::SetTextColour(logicalColour[15]);
  WriteAt(kTitleColumn, kTitleRow, TitleLine());

  pc::SetTextColour(logicalColour[14]);
  for (int i = 1; i <= 7; ++i) {
    // Rows 5 to 11, the same rows as the bands. The bands cover columns 4 to 16 and 53 to 65, so
    // names from column 20 and numbers from column 45 must stay between them.
    const auto row = static_cast<std::int16_t>(kFirstPrizeRow + i);
    WriteAt(kPrizeColumn, row, PrizeLadder.names[static_cast<std::size_t>(i)]);
    WriteAt(kThresholdColumn, row,
            RightAligned4(PrizeLadder.thresholds[static_cast<std::size_t>(i)]));
  }

  pc::SetTextColour(logicalColour[7]);
  WriteLines(kGreetingRow, kGreeting);
  WriteLines(kControlsRow, kControls);
  // 17 characters from column 50 end at column 66, one short of the window's last column.
  WriteAt(kCreditColumn, kCreditRow, kMakerCredit);

  pc::SetTextColour(logicalColour[14]);
  WriteAt(kTextColumn, kAddressRow, kMakerAddress);

  pc::SetTextColour(logicalColour[2]);
  // Takes nine letters in one piece from index 1, so they must lie side by side in TitleLetters.
  std::string ring = std::string(1, kHeart) + " " + std::string(&TitleLetters[1], 9) + " " + kHeart;
  do {
    for (int i = 1; i <= kBandRows; ++i) BandStep(ring, kLeftBandColumn, i, kLeftBandStepHz);
    for (int i = 1; i <= kBandRows; ++i) BandStep(ring, kRightBandColumn, i, kRightBandStepHz);
  } while (!CheckInput());
}

}  // namespace palominka
