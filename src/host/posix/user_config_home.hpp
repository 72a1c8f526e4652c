#pragma once
// Where the user's programs keep their settings, after the XDG base directory
// rules: $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.

#include <string>

namespace host {

// The directory from the two variables' values (null when unset); empty when
// neither gives one.
std::string UserConfigHomeFrom(const char* xdg_config_home, const char* home);

// The same from this process's environment.
std::string UserConfigHomeOfThisProcess();

}  // namespace host
