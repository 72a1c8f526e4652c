#include "host/terminal/curses_terminal.hpp"

// ncurses stays in this file and in terminfo_probe.cpp, termios in raw_input.cpp.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <utility>

#include "base/cp437.hpp"
#include "host/posix/ending_signals.hpp"
#include "host/posix/standard_output.hpp"
#include "host/terminal/key_decoder.hpp"
#include "host/terminal/key_reader.hpp"
#include "host/terminal/raw_input.hpp"
#include "host/terminal/screen_lines.hpp"
#include "host/terminal/terminal_colours.hpp"
#include "host/terminal/terminfo_probe.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace host {
namespace {

// Mouse reports: button presses and releases, in the SGR encoding.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

// ---- What signal handlers may touch ----

volatile std::sig_atomic_t resized = 0;

// What putting the terminal back needs, prepared beforehand so that a signal
// handler can do it with write() and tcsetattr() alone.
struct Emergency {
  volatile std::sig_atomic_t screen_taken = 0;
  int out_fd = STDOUT_FILENO;
  std::array<char, 512> leave{};  // leaves the full screen: attributes, mouse, palette, cursor
  std::size_t leave_length = 0;
};
Emergency emergency;

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe.
void EmergencyRestore() {
  if (emergency.screen_taken) {
    emergency.screen_taken = 0;
    WriteAll(emergency.out_fd, emergency.leave.data(), emergency.leave_length);
  }
  RawInput::RestoreFromSignal();
}

void OnResize(int) {
  resized = 1;
  WakeWaits();
}

constexpr std::array<int, 5> kFatalSignals = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
std::array<struct sigaction, kFatalSignals.size()> previous_fatal_actions{};

void OnFatalSignal(int signal_number, siginfo_t* info, void*) {
  EmergencyRestore();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    if (kFatalSignals[i] == signal_number)
      ::sigaction(signal_number, &previous_fatal_actions[i], nullptr);
  // A fault happens again when the handler returns and then meets the handler
  // that was there before; a signal that was sent is sent on.
  if (info == nullptr || info->si_code <= 0) ::raise(signal_number);
}

// ---- Helpers ----

// A terminfo string without its padding ("$<5>"), for writing it as it is.
std::string WithoutPadding(const char* capability) {
  std::string out;
  if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return out;
  for (const char* p = capability; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string Capability(const char* name) {
  return WithoutPadding(tigetstr(name));
}

// Makes the C library's characters UTF-8, which ncursesw needs to write the
// glyphs. Line output is UTF-8 in any case, so a terminal that is not would
// show it wrongly as well.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
}

std::terminate_handler previous_terminate = nullptr;
void OnTerminate();
void AtExit();

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The UndefinedBehaviorSanitizer runtime calls this before it prints a report
// (and ends the program): the report then lands on the restored terminal. Its
// own runtime has a death callback of its own, which the one set below for
// AddressSanitizer does not reach.
extern "C" void __ubsan_on_report() {
  EmergencyRestore();
}
#endif

// ---- The terminal's state ----

struct CursesTerminal::State {
  int out_fd = STDOUT_FILENO;
  // Keys are read raw from the start (the PC buffers them).
  RawInput raw_input{STDIN_FILENO};
  std::string term_name;  // the terminfo type drawn with; empty: $TERM
  TerminfoFacts facts;
  ColourPlan colours;

  SCREEN* screen = nullptr;
  bool start_failed = false;
  bool finished = false;
  bool cursor_shown = true;
  // The colour pair of each PC foreground and background (-1: not made yet),
  // and of each pair of terminal colours, which several PC colours may share.
  std::array<int, 16 * 8> pc_pairs{};
  std::map<std::pair<int, int>, int> pairs;
  int next_pair = 1;
  ScreenView last_view;
  bool have_view = false;

  TerminalKeyReader keys{STDIN_FILENO};
  std::string deferred_errors;

  struct sigaction previous_resize_action {};

  bool Started() const { return screen != nullptr; }
  bool Start();
  void Draw(const ScreenView& view);
  void HandleResize();
  int TerminalColour(int pc_colour) const;
  int PairFor(int foreground, int background);
  void Restore();
};

namespace {
CursesTerminal::State* active_state = nullptr;

void OnTerminate() {
  if (active_state != nullptr) active_state->Restore();
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

void AtExit() {
  if (active_state != nullptr) active_state->Restore();
}
}  // namespace

bool CursesTerminal::State::Start() {
  if (Started()) return true;
  if (start_failed) return false;
  std::fflush(stdout);
  screen = newterm(term_name.empty() ? nullptr : term_name.c_str(), stdout, stdin);
  if (screen == nullptr) {
    start_failed = true;
    return false;
  }
  set_term(screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  // Input is read and decoded here, not by ncurses; it must not hold back
  // drawing because keys are waiting.
  typeahead(-1);
  set_escdelay(kEscapeDelayMs);
  scrollok(stdscr, FALSE);
  if (colours.curses != CursesColours::kNone && has_colors()) {
    start_color();
    if (colours.curses == CursesColours::kTuned256 && can_change_color()) {
      for (int c = 0; c < 16; ++c) {
        const Rgb rgb = base::PcColour(c);
        const auto scale = [](int v) { return (v * 1000 + 127) / 255; };
        init_extended_color(Nearest256(rgb), scale(rgb.r), scale(rgb.g), scale(rgb.b));
      }
    }
  } else {
    colours.curses = CursesColours::kNone;
  }

  std::string leave = Capability("sgr0");
  if (facts.mouse) leave += kMouseOff;
  if (colours.curses == CursesColours::kTuned256) leave += Capability("oc");
  leave += Capability("cnorm");
  leave += Capability("rmcup");
  const std::size_t length = std::min(leave.size(), emergency.leave.size());
  std::memcpy(emergency.leave.data(), leave.data(), length);
  emergency.leave_length = length;
  emergency.screen_taken = 1;

  pc_pairs.fill(-1);
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  if (facts.mouse) WriteAll(out_fd, kMouseOn, sizeof kMouseOn - 1);
  return true;
}

int CursesTerminal::State::TerminalColour(int pc_colour) const {
  const Rgb rgb = base::PcColour(pc_colour);
  switch (colours.curses) {
    case CursesColours::kDirect: {
      const int value = rgb.r << 16 | rgb.g << 8 | rgb.b;
      // Direct-colour entries take numbers below 8 as the 8 palette colours:
      // black is the darkest grey above them.
      return value < 8 ? 0x010101 : value;
    }
    case CursesColours::k256:
    case CursesColours::kTuned256:
      return Nearest256(rgb);
    case CursesColours::kSixteen:
      return AnsiColour(pc_colour);
    case CursesColours::kEight:
      return AnsiColour(pc_colour) & 7;
    case CursesColours::kNone:
      break;
  }
  return 0;
}

int CursesTerminal::State::PairFor(int foreground, int background) {
  int& known = pc_pairs[static_cast<std::size_t>(background * 16 + foreground)];
  if (known >= 0) return known;
  if (colours.curses == CursesColours::kNone) return known = 0;
  const std::pair<int, int> key{TerminalColour(foreground), TerminalColour(background)};
  const auto found = pairs.find(key);
  if (found != pairs.end()) return known = found->second;
  int pair = 0;
  if (next_pair < COLOR_PAIRS && init_extended_pair(next_pair, key.first, key.second) == OK)
    pair = next_pair++;
  pairs.emplace(key, pair);
  return known = pair;
}

void CursesTerminal::State::Draw(const ScreenView& view) {
  const int rows = std::min(kTextRows, LINES);
  const int columns = std::min(kTextColumns, COLS);
  std::array<cchar_t, kTextColumns> line{};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const TextCell& cell = view.cells[row * kTextColumns + column];
      const int foreground = base::Foreground(cell.attribute);
      const int background = base::Background(cell.attribute);
      attr_t attributes = A_NORMAL;
      if (base::Blinks(cell.attribute)) attributes |= A_BLINK;
      if (colours.curses == CursesColours::kEight && foreground >= 8) attributes |= A_BOLD;
      int pair = PairFor(foreground, background);
      // Every byte is a glyph: the control codes have pictures in code page 437.
      const wchar_t glyph[2] = {static_cast<wchar_t>(base::Cp437ToUnicode(cell.character)), L'\0'};
      setcchar(&line[static_cast<std::size_t>(column)], glyph, attributes, 0, &pair);
    }
    mvwadd_wchnstr(stdscr, row, 0, line.data(), columns);
  }
  const bool cursor = view.cursor_visible && view.cursor_row >= 0 && view.cursor_row < rows &&
                      view.cursor_column >= 0 && view.cursor_column < columns;
  if (cursor != cursor_shown) {
    curs_set(cursor ? 1 : 0);
    cursor_shown = cursor;
  }
  leaveok(stdscr, cursor ? FALSE : TRUE);
  if (cursor) wmove(stdscr, view.cursor_row, view.cursor_column);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::State::HandleResize() {
  if (!resized) return;
  resized = 0;
  if (!Started()) return;
  winsize size{};
  if (::ioctl(out_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  werase(stdscr);
  clearok(curscr, TRUE);
  if (have_view)
    Draw(last_view);
  else
    doupdate();
}

void CursesTerminal::State::Restore() {
  if (Started()) {
    wnoutrefresh(stdscr);
    doupdate();
    if (facts.mouse) WriteAll(out_fd, kMouseOff, sizeof kMouseOff - 1);
    endwin();
    delscreen(screen);
    screen = nullptr;
    emergency.screen_taken = 0;
  }
  raw_input.Restore();
  std::fflush(stdout);
}

// ---- The terminal ----

bool CursesTerminal::Usable() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return false;
  const TerminfoFacts facts = ProbeTerminfo({}, STDOUT_FILENO);
  return facts.found && facts.full_screen;
}

CursesTerminal::CursesTerminal() : state_(std::make_unique<State>()) {
  State& s = *state_;
  UseUtf8Characters();

  // The terminal's own type, or its 24-bit variant where $COLORTERM says the
  // terminal has 24-bit colour and the variant is in the database.
  s.facts = ProbeTerminfo({}, s.out_fd);
  const char* colorterm_env = std::getenv("COLORTERM");
  const std::string colorterm = colorterm_env != nullptr ? colorterm_env : "";
  const char* term_env = std::getenv("TERM");
  if (SaysTrueColour(colorterm) && !s.facts.direct_colour && term_env != nullptr) {
    const std::string variant = DirectColourVariant(term_env);
    if (!variant.empty()) {
      const TerminfoFacts direct = ProbeTerminfo(variant, s.out_fd);
      if (direct.found && direct.full_screen && direct.direct_colour) {
        s.term_name = variant;
        s.facts = direct;
      }
    }
  }
  s.colours = PlanColours({s.facts.colours, s.facts.direct_colour, s.facts.can_change_colour,
                           s.facts.resets_colours, colorterm});

  // Ending signals are quit requests (ending_signals.hpp); this terminal
  // gives the way to put it back should one have to end the program at once.
  SetEmergencyRestore(EmergencyRestore);
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnResize;
  ::sigaction(SIGWINCH, &action, &s.previous_resize_action);
  struct sigaction fatal {};
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_SIGINFO;
  fatal.sa_sigaction = OnFatalSignal;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    ::sigaction(kFatalSignals[i], &fatal, &previous_fatal_actions[i]);

  static bool backstops_installed = false;
  if (!backstops_installed) {
    backstops_installed = true;
    std::atexit(AtExit);
    previous_terminate = std::set_terminate(OnTerminate);
#if defined(__SANITIZE_ADDRESS__)
    // A sanitizer report ends the program from the sanitizer's own handlers.
    __sanitizer_set_death_callback(EmergencyRestore);
#endif
  }
  active_state = &s;
}

CursesTerminal::~CursesTerminal() {
  State& s = *state_;
  s.Restore();
  active_state = nullptr;
  SetEmergencyRestore(nullptr);
  ::sigaction(SIGWINCH, &s.previous_resize_action, nullptr);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    ::sigaction(kFatalSignals[i], &previous_fatal_actions[i], nullptr);
}

void CursesTerminal::WriteLines(std::string_view cp437_bytes) {
  // Line output comes only before anything full-screen; once the screen is
  // taken, text reaches the terminal through Show alone.
  if (state_->Started()) return;
  const std::string text = LineOutputAsUtf8(cp437_bytes);
  WriteStandardOutput(text);
}

void CursesTerminal::WriteError(std::string_view text) {
  // Written over the full screen it would be lost with it: it waits until the
  // terminal is back.
  if (state_->Started() && ::isatty(STDERR_FILENO)) {
    state_->deferred_errors += text;
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool CursesTerminal::Show(const ScreenView& text_screen) {
  State& s = *state_;
  if (s.finished) return true;
  s.last_view = text_screen;
  s.have_view = true;
  if (!s.Start()) return true;  // nothing to draw on: the last screen is still left as lines
  s.HandleResize();
  s.Draw(text_screen);
  return true;
}

void CursesTerminal::Pump(std::vector<InputEvent>& events) {
  State& s = *state_;
  s.HandleResize();
  s.keys.Read(events);
}

int CursesTerminal::WaitFd() {
  return state_->keys.WaitFd();
}

int CursesTerminal::MsUntilDue() {
  // A resize is drawn by the pump that follows.
  return resized ? 0 : state_->keys.MsUntilDue();
}

void CursesTerminal::Readable() {
  state_->keys.Readable();
}

bool CursesTerminal::HasMouse() {
  return state_->facts.mouse;
}

void CursesTerminal::Finish(const ScreenView& last_text_screen, bool text_screen_used) {
  State& s = *state_;
  if (s.finished) return;
  s.finished = true;
  s.Restore();
  if (text_screen_used) {
    const std::string lines = TextScreenAsLines(last_text_screen, s.colours.lines);
    WriteStandardOutput(lines);
  }
  if (!s.deferred_errors.empty()) {
    std::fwrite(s.deferred_errors.data(), 1, s.deferred_errors.size(), stderr);
    std::fflush(stderr);
    s.deferred_errors.clear();
  }
}

}  // namespace host
