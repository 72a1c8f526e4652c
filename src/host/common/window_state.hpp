#pragma once
// What the window remembers between runs (its place and size, fullscreen, the
// scale mode, the volume) as the text of its state file, and the start
// options that override it for one run. Pure: no files here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/letterbox.hpp"
#include "host/common/volume.hpp"

namespace host::common {

// The window's place (its inside's top left on the desktop) and size, as it
// was last shown in a window (not fullscreen).
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlacement&) const = default;
};

struct WindowState {
  std::optional<WindowPlacement> placement;
  bool fullscreen = false;
  ScaleMode scale = kDefaultScaleMode;
  int volume = kDefaultVolume;
  bool operator==(const WindowState&) const = default;
};

// The state file's text: "key=value" lines (x, y, width, height, fullscreen,
// scale, volume), each key at most once, lines starting with '#' ignored.
// Anything else (an unknown key, a number out of range, a control byte) makes
// the whole file worthless: nothing, and why in `*why` ("line 3: ...").
std::optional<WindowState> ParseWindowState(std::string_view text, std::string* why);
std::string FormatWindowState(const WindowState& state);
// The most a state file may hold; a larger one is not read.
inline constexpr std::size_t kMostWindowStateBytes = 4096;

// The start options of the window and the speaker; the rest of the arguments
// are the program's own, untouched.
struct StartOptions {
  std::optional<bool> fullscreen;  // --fullscreen, --window
  std::optional<ScaleMode> scale;  // --scale=sharp|integer|fill
  std::optional<int> volume;       // --volume=0..100
  // One line for each option given a value it cannot have.
  std::vector<std::string> complaints;
};
// `scale_environment` is PALOMINKA_SCALE's value (null when unset), an
// alias of --scale that --scale overrides.
StartOptions ParseStartOptions(const std::vector<std::string>& arguments,
                               const char* scale_environment = nullptr);

// The state for this run: the remembered one, with what the options say.
WindowState WithStartOptions(WindowState remembered, const StartOptions& options);

}  // namespace host::common
