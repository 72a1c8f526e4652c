#include "host/web/web_host.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/posix/posix_clock.hpp"
#include "host/web/page_imports.hpp"

namespace host {

WebHost::WebHost(std::string program_path, std::vector<std::string> arguments, web::Page& page)
    : program_path_(std::move(program_path)), arguments_(std::move(arguments)), page_(page) {
  page_.input.Clear();
}

std::int64_t WebHost::NowMs() {
  return static_cast<std::int64_t>(std::floor(emscripten_get_now()));
}

void WebHost::SleepUntil(std::int64_t deadline_ms) {
  if (NowMs() >= deadline_ms) return;
  palominka_sleep_until(static_cast<double>(deadline_ms));
}

void WebHost::WaitForEvent(int max_ms) {
  const std::int64_t now = NowMs();
  std::int64_t wait_ms = max_ms;                          // -1: until input comes
  if (const auto next = page_.input.NextDeliveryMs(now))  // never before now
    wait_ms = max_ms < 0 ? *next - now : std::min(wait_ms, *next - now);
  if (wait_ms == 0) return;
  palominka_wait_for_event(static_cast<double>(wait_ms));
}

TimeOfDay WebHost::LocalTime() {
  return LocalTimeOfDay();  // the browser's clock and time zone
}

void WebHost::Pump(std::vector<InputEvent>& events) {
  page_.input.Drain(NowMs(), events);
}

bool WebHost::Present(const ScreenView& screen) {
  page_.screen.Show(screen);
  palominka_request_frame();
  return true;
}

void WebHost::WriteLineOutput(std::string_view cp437_bytes) {
  // Not asked for (LineOutputSeen); the page's console has it all the same.
  std::fwrite(cp437_bytes.data(), 1, cp437_bytes.size(), stdout);
}

void WebHost::WriteErrorOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void WebHost::Tone(std::int64_t at_ms, base::SpeakerTone tone) {
  if (!page_.speaker.running()) return;  // no key or click yet: silent
  if (tone.sounding() && page_.speaker.Silent() && palominka_wake_audio() != 0)
    page_.speaker.Start();
  page_.speaker.AddEdge(at_ms, tone);
}

void WebHost::Finish(const ScreenView& last_text_screen, bool text_screen_used) {
  // The canvas keeps the last text screen, closing banner and all.
  if (text_screen_used) Present(last_text_screen);
}

}  // namespace host
