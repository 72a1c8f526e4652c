#include "textui/title_screen.hpp"

namespace palominka {

// Placeholder until the title screen is built.
void ShowTitleScreen() {}

}  // namespace palominka
