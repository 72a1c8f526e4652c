/*
 * Reads a terminal type's abilities from terminfo. The library's lookups work on one global
 * current terminal, so the probe makes its own entry current, asks its questions, then puts the
 * previous one back and frees its own.
 */
#include "host/terminal/terminfo_probe.hpp"

#include <curses.h>
#include <term.h>

namespace host {
namespace {

// tigetstr gives null for an absent capability and -1 for a name that is no string capability;
// both count as missing.
bool HasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

}  // namespace

TerminfoFacts ProbeTerminfo(const std::string& term, int fd) {
  TerminfoFacts facts;
  TERMINAL* previous = cur_term;
  int error = 0;
  // Given a place for the error, setupterm returns on failure instead of ending the program.
  if (setupterm(term.empty() ? nullptr : term.c_str(), fd, &error) != OK) {
    set_curterm(previous);
    return facts;
  }
  facts.found = true;
  facts.full_screen = HasString("cup") && tigetflag("hc") <= 0;
  facts.colours = tigetnum("colors");
  if (facts.colours < 0) facts.colours = 0;
  // "RGB" is a flag in most entries, a number or a string in a few.
  facts.direct_colour = tigetflag("RGB") > 0 || tigetnum("RGB") > 0 || HasString("RGB");
  facts.can_change_colour = tigetflag("ccc") > 0 && HasString("initc");
  facts.resets_colours = HasString("oc");
  facts.mouse = HasString("kmous");
  TERMINAL* probed = set_curterm(previous);
  del_curterm(probed);
  return facts;
}

}  // namespace host
