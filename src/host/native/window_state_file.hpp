#pragma once
// The window's remembered state in the player's state folder
// ($XDG_STATE_HOME/palominka/window, by default ~/.local/state/palominka/window):
// read whole through the checked reader, written whole by replacing the file,
// so that a reader never sees half of it.

#include <cstdio>
#include <string>

#include "host/common/window_state.hpp"

namespace host {

// Empty when neither XDG_STATE_HOME nor HOME gives a folder.
std::string WindowStatePathOfThisProcess();

// The remembered state. No file: the defaults, silently. A file that cannot
// be read, or that is damaged or hostile: the defaults and one line on `errors`.
common::WindowState LoadWindowState(const std::string& path, std::FILE* errors);

// Makes the folder (for the player alone) and replaces the file; false and
// one line on `errors` when it cannot.
bool SaveWindowState(const std::string& path, const common::WindowState& state, std::FILE* errors);

}  // namespace host
