#pragma once
// The program directory and the configuration file palom.dat in it.

#include <string>

namespace palominka {

// The directory of the program file, ending with "/", or empty.
extern std::string programDir;

void FindProgramDir();
void LoadConfig();
[[noreturn]] void WriteDefaultConfig();
void ResetProgramDir();

}  // namespace palominka
