#pragma once
// What the terminfo database says about a terminal type, read without taking
// the terminal over.

#include <string>

namespace host {

struct TerminfoFacts {
  bool found = false;              // the type is in the database
  bool full_screen = false;        // it can address the cursor (not a printing terminal)
  int colours = 0;                 // "colors"
  bool direct_colour = false;      // "RGB"
  bool can_change_colour = false;  // "ccc" and "initc"
  bool resets_colours = false;     // "oc"
  bool mouse = false;              // "kmous": it reports mouse buttons
};

// Reads the entry of `term` (the type in $TERM when empty) for the terminal on
// file descriptor `fd`.
TerminfoFacts ProbeTerminfo(const std::string& term, int fd);

}  // namespace host
