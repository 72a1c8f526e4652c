#pragma once
// The text-mode title screen shown before graphics start.

namespace palominka {

// Runs until a key or a click ends it; ESC ends the program from inside.
void ShowTitleScreen();

}  // namespace palominka
