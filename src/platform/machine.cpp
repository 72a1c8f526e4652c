#include "platform/machine.hpp"

#include <algorithm>
#include <cassert>

static_assert(pc::kScreenWidth == host::kFrameWidth && pc::kScreenHeight == host::kFrameHeight,
              "the machine hands its frame to the host as it is");

namespace pc {
namespace {

Machine* current_machine = nullptr;

// Lag beyond which the clock gives up catching up (a debugger, a suspended
// laptop) and continues from the host's time instead of bursting.
constexpr std::int64_t kResyncAfterMs = 100;
// Input queries without time passing before the machine idles, and for how
// long at most: a loop that polls without pausing (the reels at a spin delay
// of 0 with the sound off) runs at that pace instead of spinning a core. The
// wait ends as soon as input arrives. Waits that the program knows to be idle
// use WaitForInput and DelayUntilInput instead and block for as long as
// nothing happens.
constexpr int kQueriesBeforeIdling = 64;
constexpr int kIdleWaitMs = 5;

}  // namespace

Machine::Machine(host::Host& host, MachineOptions options)
    : host_(host), options_(options), deadline_ms_(host.NowMs()) {}

Machine& CurrentMachine() {
  assert(current_machine != nullptr);
  return *current_machine;
}

std::int64_t Machine::ProgramTimeMs() {
  const std::int64_t now = host_.NowMs();
  if (now > deadline_ms_ + kResyncAfterMs) deadline_ms_ = now;
  return deadline_ms_;
}

void Machine::DelayMs(int ms) {
  // What was drawn before the pause is on the screen during it.
  PresentIfChanged();
  if (ms > 0) {
    deadline_ms_ = ProgramTimeMs() + ms;
    host_.SleepUntil(deadline_ms_);
  }
  queries_without_time_ = 0;
  Pump();
}

int Machine::DelayUntilInput(int ms) {
  PresentIfChanged();
  const std::int64_t start = ProgramTimeMs();
  const std::int64_t end = start + std::max(1, ms);
  // The sample after the k-th millisecond sees the input that arrived by
  // start + k. When input ends the wait early at `now`, the millisecond that
  // first sees it is the one ending at `now`; every one before it would have
  // seen what the last sample saw.
  std::int64_t until = end;
  std::int64_t now = host_.NowMs();
  if (now < end) {
    host_.WaitForEvent(static_cast<int>(end - now));
    now = host_.NowMs();
    if (now < end) until = std::max(start + 1, now);
  }
  deadline_ms_ = until;
  host_.SleepUntil(deadline_ms_);
  queries_without_time_ = 0;
  Pump();
  return static_cast<int>(until - start);
}

void Machine::WaitForInput() {
  PresentIfChanged();
  if (keyboard.KeyWaiting()) return;  // a keystroke, or the rest of one, is there to read
  // A picture the host declined is offered again soon rather than never.
  const bool picture_waiting = (showing_graphics && graphics.dirty()) ||
                               (!showing_graphics && text_full_screen && console.dirty);
  host_.WaitForEvent(picture_waiting ? kIdleWaitMs : -1);
  const std::int64_t now = host_.NowMs();
  if (now > deadline_ms_) deadline_ms_ = now;
  queries_without_time_ = 0;
  Pump();
}

void Machine::NoteInputQuery() {
  if (++queries_without_time_ >= kQueriesBeforeIdling) {
    queries_without_time_ = 0;
    host_.WaitForEvent(kIdleWaitMs);
    // Waiting for input is real time: the program is where the host's clock is.
    const std::int64_t now = host_.NowMs();
    if (now > deadline_ms_) deadline_ms_ = now;
  }
  Pump();
}

void Machine::Pump() {
  events_.clear();
  host_.Pump(events_);
  bool quit = false;
  for (const host::InputEvent& event : events_) {
    switch (event.kind) {
      case host::InputEvent::Kind::kKey:
      case host::InputEvent::Kind::kText: {
        const KeyMeaning meaning = key_translator_.Translate(event);
        if (meaning.kind == KeyMeaning::Kind::kKeystroke) keyboard.Push(meaning.stroke);
        if (meaning.kind == KeyMeaning::Kind::kQuit) quit = true;
        break;
      }
      case host::InputEvent::Kind::kMouseButtons:
        mouse_buttons_ = event.buttons;
        break;
      case host::InputEvent::Kind::kQuit:
        quit = true;
        break;
    }
  }
  PresentIfChanged();
  if (quit && !quitting_) {
    quitting_ = true;
    if (quit_handler_) quit_handler_();
    Exit(0);
  }
}

void Machine::SetTone(int frequency_hz) {
  if (frequency_hz == tone_hz_) return;
  tone_hz_ = frequency_hz;
  host_.Tone(ProgramTimeMs(), base::SpeakerTone(frequency_hz));
}

void Machine::MarkTextFullScreen() {
  text_full_screen = true;
  showing_graphics = false;
}

void Machine::StartOnTextScreen() {
  MarkTextFullScreen();
  console.dirty = true;
  PresentIfChanged();
  deadline_ms_ = host_.NowMs();
}

host::ScreenView Machine::TextView() const {
  host::ScreenView view;
  view.mode = host::ScreenView::Mode::kText;
  view.cells = console.cells();
  view.cursor_column = console.cursor_column() - 1;
  view.cursor_row = console.cursor_row() - 1;
  view.cursor_visible = console.cursor_visible();
  return view;
}

host::ScreenView Machine::GraphicsView() const {
  host::ScreenView view;
  view.mode = host::ScreenView::Mode::kGraphics;
  view.pixels = graphics.pixels();
  view.palette = graphics.Palette();
  view.changed = graphics.changed();
  return view;
}

void Machine::PresentIfChanged() {
  if (showing_graphics) {
    if (graphics.dirty() && host_.Present(GraphicsView())) {
      graphics.ClearChanged();
      presented_text_.Forget();
    }
  } else if (text_full_screen && console.dirty) {
    host::ScreenView view = TextView();
    view.changed = presented_text_.ChangeOf(view);
    if (host_.Present(view)) {
      console.dirty = false;
      presented_text_.Presented(view);
      graphics.MarkAllChanged();  // the host shows text now
    }
  }
}

void Machine::Exit(int code) {
  if (tone_hz_ != 0) SetTone(0);
  throw ProgramExit{code};
}

int RunProgram(host::Host& host, const MachineOptions& options, void (*program)()) {
  Machine machine(host, options);
  Machine* previous = current_machine;
  current_machine = &machine;
  int code = 0;
  if (!host.LineOutputSeen()) machine.StartOnTextScreen();
  try {
    program();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (...) {
    current_machine = previous;
    throw;
  }
  if (machine.graphics_active) host.CloseGraphics();
  host.ExitCodeIs(code);
  host.Finish(machine.TextView(), machine.text_full_screen);
  current_machine = previous;
  return code;
}

}  // namespace pc
