#pragma once
// Switching from the text console to the 640 x 480, 16-colour graphics screen.

namespace palominka {

// Returns with graphics running and the detected driver's colours loaded;
// otherwise shows the failure message, waits for a key and ends the program.
void StartGraphics();

inline constexpr const char* kGraphicsFailureMessage = " Chyba pri inicializacii grafickej karty.";

}  // namespace palominka
