#pragma once
// Which directory holds palom.dat. Under DOS it lay beside the program, and it
// still does whenever that works: when the program's directory already holds a
// palom.dat or the player may create files there.
//
// An installed copy (the program in the games directory it was built for,
// under any staging root) never writes there: each player's palom.dat is in
// <user config home>/palominka/ ($XDG_CONFIG_HOME, or ~/.config), root's
// included, and a player without one reads the system-wide default ladder in
// <sysconfdir>/palominka/ (/etc/palominka/ for a /usr install). A palom.dat
// left beside an installed program is still read, after the player's own.
// A copy elsewhere whose directory the player cannot write keeps the player's
// own file the same way.

#include <string>

namespace palominka {

// Whether this copy runs from the games directory it was built to be
// installed in.
bool IsInstalledCopy();

// Where an installed copy keeps its system-wide default palom.dat, ending
// with "/".
std::string SystemConfigDir();

// Whether the command line asks /d for the system-wide file (--system).
bool SystemWideRequested();

// The directory to read palom.dat from, ending with "/" (empty: the current
// directory). Reads programDir, so FindProgramDir must have run.
std::string ConfigDir();

// The directory /d writes palom.dat into: ConfigDir()'s for a copy that is
// not installed; for an installed copy the player's own (or, with
// `system_wide`, SystemConfigDir()). The player's own is created with the
// directories above it when it is not there yet; a failure ends the program
// with the run-time error report that names `file_name` in it.
std::string ConfigDirForWriting(const char* file_name, bool system_wide = false);

}  // namespace palominka
