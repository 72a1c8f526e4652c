#pragma once
// Which directory holds palom.dat. Under DOS it lay beside the program, and it
// still does whenever that works: when the program's directory already holds a
// palom.dat or the player may create files there. A copy installed for the
// whole system keeps the player's own palom.dat in
// <user config home>/palominka/ instead ($XDG_CONFIG_HOME, or ~/.config).

#include <string>

namespace palominka {

// The directory, ending with "/" (empty: the current directory). Reads
// programDir, so FindProgramDir must have run.
std::string ConfigDir();

// ConfigDir(), created with the directories above it when it is the player's
// own and not there yet; a failure ends the program with the run-time error
// report that names `file_name` in it.
std::string ConfigDirForWriting(const char* file_name);

}  // namespace palominka
