#include "host/native/native_host.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/posix/ending_signals.hpp"
#include "host/posix/posix_clock.hpp"
#include "host/posix/standard_output.hpp"
#include "host/posix/user_config_home.hpp"

namespace host {
namespace {

constexpr const char* kOwnProgramFile = "/proc/self/exe";

// Standard output goes to a file or a pipe, where its lines are read later.
// A desktop launcher leaves it on /dev/null or the session's log socket.
bool StandardOutputIsKept() {
  struct stat about {};
  return ::fstat(STDOUT_FILENO, &about) == 0 && (S_ISREG(about.st_mode) || S_ISFIFO(about.st_mode));
}

bool DisplayServerNamed() {
  const auto named = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

}  // namespace

NativeHost::NativeHost(std::string program_path, std::vector<std::string> arguments,
                       Display* display, Terminal& terminal, Speaker& speaker)
    : program_path_(std::move(program_path)),
      arguments_(std::move(arguments)),
      display_(display),
      terminal_(terminal),
      speaker_(speaker),
      window_events_(display) {
  event_loop_.Add(EndingSignalEvents());
  event_loop_.Add(window_events_);
  event_loop_.Add(terminal_);
  // The logo is read from the running program's own file, whatever has become
  // of its path since it started.
  if (::access(kOwnProgramFile, R_OK) == 0) files_.ReadThrough(program_path_, kOwnProgramFile);
}

std::int64_t NativeHost::NowMs() {
  return MonotonicNowMs();
}
void NativeHost::SleepUntil(std::int64_t deadline_ms) {
  // A pause ends early for a request to end the program, which the next pump
  // delivers: nothing the program does afterwards depends on the time then.
  SleepUntilOrEndRequest(deadline_ms);
}
TimeOfDay NativeHost::LocalTime() {
  return LocalTimeOfDay();
}

void NativeHost::WaitForEvent(int max_ms) {
  event_loop_.Wait(max_ms);
}

void NativeHost::Pump(std::vector<InputEvent>& events) {
  // A signal that ends processes: the program ends the way ESC ends it.
  const std::size_t first_new = events.size();
  if (TakeEndRequest()) events.push_back(InputEvent::Quit());
  if (display_ != nullptr && display_->IsOpen()) display_->Pump(events);
  for (std::size_t i = first_new; i < events.size(); ++i)
    if (events[i].kind == InputEvent::Kind::kQuit) quit_from_outside_ = true;
  terminal_.Pump(events);
}

std::string NativeHost::UserConfigHome() {
  return UserConfigHomeOfThisProcess();
}

bool NativeHost::HasMouse() {
  // Asked at every start, before the program looks at its options: the
  // window is not started for it (a run for /h must not connect to the
  // display). Where a display server is named, the window may be the
  // program's screen and always has a pointer; should it not open after all,
  // a mouse that never reports a button is what the program sees.
  return (display_ != nullptr && DisplayServerNamed()) || terminal_.HasMouse();
}

bool NativeHost::HasDisplay() {
  if (WindowAvailable()) return true;
  HintIfNoDisplayServer();
  return false;
}

// The program's own message about the missing graphics card is Slovak and on
// the text screen; a Linux player also learns the reason, where errors go.
void NativeHost::HintIfNoDisplayServer() {
  if (hinted_ || DisplayServerNamed()) return;
  hinted_ = true;
  terminal_.WriteError(
      "palominka: no display server is named (DISPLAY and WAYLAND_DISPLAY are unset), so the "
      "game's window cannot open\n");
}

bool NativeHost::OpenGraphics() {
  return WindowAvailable();
}

bool NativeHost::Present(const ScreenView& screen) {
  // Text screens go to the window whenever there is one, like a VGA monitor
  // showing text mode; the terminal draws them only when there is no display.
  if (WindowAvailable()) return display_->Show(screen);
  if (screen.mode == ScreenView::Mode::kText) return terminal_.Show(screen);
  return true;
}

bool NativeHost::LineOutputSeen() {
  return terminal_.Watched() || !WindowAvailable();
}

void NativeHost::Finish(const ScreenView& last_text_screen, bool text_screen_used) {
  // The terminal first: once the player has the banner and the terminal back,
  // the program's end is reached, however long the window takes to close.
  terminal_.Finish(last_text_screen, text_screen_used);
  if (const int error = StandardOutputError(); error != 0) {
    terminal_.WriteError(std::string("palominka: cannot write to standard output: ") +
                         std::strerror(error) + "\n");
    output_failed_ = true;
  }
  NoteOrderlyEnd(ExitCodeAfter(exit_code_));
  if (quit_from_outside_) speaker_.DropUnplayed();
  if (text_screen_used) HoldLastScreenForReader(last_text_screen);
  if (display_ != nullptr) display_->Close();
}

// Started without a terminal (from a desktop launcher), the window is the only
// place where the last screen (the help, the closing banner) is seen: it stays
// until a key, a click, its close button or a signal, or kLastScreenHoldMs.
// Started from a terminal, the terminal has it, and standard output that goes
// to a file or a pipe has it for whoever reads that (a script): there the
// window closes at once.
void NativeHost::HoldLastScreenForReader(const ScreenView& last_text_screen) {
  if (display_ == nullptr || !display_->IsOpen() || terminal_.Watched() || quit_from_outside_ ||
      StandardOutputIsKept())
    return;
  const std::int64_t until_ms = MonotonicNowMs() + kLastScreenHoldMs;
  bool shown = false;
  std::vector<InputEvent> events;
  for (std::int64_t now_ms = MonotonicNowMs(); now_ms < until_ms; now_ms = MonotonicNowMs()) {
    // A window may decline a present that comes too soon after the last one.
    if (!shown) shown = display_->Show(last_text_screen);
    event_loop_.Wait(shown ? static_cast<int>(until_ms - now_ms) : 5);
    events.clear();
    Pump(events);
    for (const InputEvent& event : events)
      if (event.kind != InputEvent::Kind::kMouseButtons || event.buttons != 0) return;
  }
}

}  // namespace host
