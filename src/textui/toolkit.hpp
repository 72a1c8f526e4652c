#pragma once
// The text-window toolkit: start-up notice, colours, framed windows, the closing
// banner and the keyboard flush.

#include <string_view>

namespace palominka {

void ToolkitStartup();
void ShowClosingBanner(std::string_view title, std::string_view year);
// Discards every buffered keystroke.
void FlushKeyboard();

}  // namespace palominka
