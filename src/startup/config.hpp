#pragma once
// The program directory and the configuration file palom.dat in it.

#include <cstdint>
#include <string>

namespace palominka {

// The directory of the program file, ending with "/", or empty for the
// current directory.
extern std::string programDir;

inline constexpr const char* kConfigFileName = "palom.dat";
inline constexpr const char* kDefaultFileMessage = "Vytvaram default subor PALOM.DAT";
inline constexpr std::int16_t kDefaultSpinDelayMs = 300;

void FindProgramDir();
// Reads the prize ladder, attemptsLeft and spinDelayMs from palom.dat; a file
// that cannot be opened is ignored.
void LoadConfig();
// Writes the default palom.dat and ends the program.
[[noreturn]] void WriteDefaultConfig();
void ResetProgramDir();

}  // namespace palominka
