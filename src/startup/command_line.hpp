#pragma once
// The command-line options and the help text.

namespace palominka {

// Applies the options in their order; /h and /d end the program.
void ParseCommandLine();
// Prints the help text and ends the program; `with_port_lines` adds the
// window's and the speaker's options and keys after it.
[[noreturn]] void ShowHelp(bool with_port_lines);

// The Linux conventions a player types first, as comforts beside the DOS
// options: --help and -h are /h with the window's options and keys after it
// (in ParseCommandLine); --version, anywhere on
// the command line, prints "Palominka 3.1" and ends the program before the
// start-up notice, as Linux programs answer it.
void HandleVersionOption();

}  // namespace palominka
