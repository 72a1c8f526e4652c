#pragma once
// Where the user's programs keep their settings and their state, after the
// XDG base directory rules.

#include <string>

namespace host {

// The directory from the two variables' values (null when unset); empty when
// neither gives one.
std::string UserConfigHomeFrom(const char* xdg_config_home, const char* home);

// The same from this process's environment.
std::string UserConfigHomeOfThisProcess();

// Where the user's programs keep state between runs: $XDG_STATE_HOME when it
// is an absolute path, else $HOME/.local/state; empty when neither gives one.
std::string UserStateHomeFrom(const char* xdg_state_home, const char* home);
std::string UserStateHomeOfThisProcess();

}  // namespace host
