#pragma once
// The command-line options and the help text.

namespace palominka {

// Applies the options in their order; /h and /d end the program.
void ParseCommandLine();
// Prints the help text and ends the program.
[[noreturn]] void ShowHelp();

}  // namespace palominka
