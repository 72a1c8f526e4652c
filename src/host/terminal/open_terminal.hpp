#pragma once
// The terminal the program was started from, in the form it allows.

#include <memory>

#include "host/native/native_parts.hpp"

namespace host {

// Full-screen (CursesTerminal) when standard input and output are both
// terminals of a usable type; otherwise a plain stream (PlainTerminal), which
// writes colours for the last screen only when standard output is a terminal.
std::unique_ptr<Terminal> OpenTerminal();

}  // namespace host
