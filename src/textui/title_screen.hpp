#pragma once
// The text-mode title screen shown before graphics start.

namespace palominka {

void ShowTitleScreen();

}  // namespace palominka
