#include "textui/toolkit.hpp"

#include <string>

#include "platform/pc.hpp"

namespace palominka {

// Placeholder until the toolkit is built: the notice's line end and its wait.
void ToolkitStartup() {
  pc::WriteText("", true);
  pc::DelayMs(500);
}

// Placeholder until the banner is built: the cleared window and the title on row 2.
void ShowClosingBanner(std::string_view title, std::string_view year) {
  pc::SetTextBackground(0);
  pc::ClearWindow();
  pc::SetTextBackground(1);
  pc::SetTextColour(14);
  pc::WriteText("", true);
  pc::WriteText(std::string(title) + " " + std::string(year) + ".", true);
}

void FlushKeyboard() {
  pc::FlushKeyboardBuffer();
}

}  // namespace palominka
