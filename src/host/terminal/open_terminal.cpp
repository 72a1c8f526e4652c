/*
 * Picks the Terminal implementation from what standard input, standard output and the environment
 * allow, working out the plain one's colour depth before building it.
 */
#include "host/terminal/open_terminal.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/terminal/curses_terminal.hpp"
#include "host/terminal/plain_terminal.hpp"
#include "host/terminal/terminal_colours.hpp"
#include "host/terminal/terminfo_probe.hpp"

namespace host {

std::unique_ptr<Terminal> OpenTerminal() {
  if (CursesTerminal::Usable()) return std::make_unique<CursesTerminal>();
  ColourDepth line_colours = ColourDepth::kNone;
  const char* term = std::getenv("TERM");
  // Standard input plays no part here: with input piped in and output still a terminal, colours
  // are probed although show_screens ends up false.
  if (::isatty(STDOUT_FILENO) && term != nullptr && *term != '\0') {
    const TerminfoFacts facts = ProbeTerminfo({}, STDOUT_FILENO);
    const char* colorterm = std::getenv("COLORTERM");
    // Without facts the depth stays kNone; an unset COLORTERM is a null pointer, so it is passed
    // as empty text.
    if (facts.found)
      line_colours = PlanColours({facts.colours, facts.direct_colour, facts.can_change_colour,
                                  facts.resets_colours, colorterm != nullptr ? colorterm : ""})
                         .lines;
  }
  // A terminal that cannot draw still shows each text screen, as lines.
  const bool show_screens = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  return std::make_unique<PlainTerminal>(line_colours, show_screens);
}

}  // namespace host
