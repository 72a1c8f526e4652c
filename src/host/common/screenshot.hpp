#pragma once
// A screenshot of what the window shows, as PNG bytes: the graphics frame at
// 640 x 480 with its 16 colours and the very palette indexes the program drew,
// or the text screen drawn as the window draws it (640 x 400, the 8 x 16
// font) in the lit phase of its blinking, so a screenshot never catches the
// cursor or a blinking character half way. No SDL here.

#include <string>

#include "host/host.hpp"

namespace host::common {

std::string ScreenshotPng(const ScreenView& screen);

}  // namespace host::common
