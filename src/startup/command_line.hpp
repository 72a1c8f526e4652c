#pragma once
// The command-line options.

namespace palominka {

void ParseCommandLine();

}  // namespace palominka
