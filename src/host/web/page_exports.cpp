// The functions the page calls (page/*.js): input from the browser's events,
// the frames of the canvas and the samples of the audio callback. None of them
// waits, so they may be called while the program is paused in a wait.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string_view>

#include "base/cp437.hpp"
#include "host/web/page.hpp"
#include "host/web/web_keys.hpp"

namespace host::web {

Page& ThePage() {
  static Page page;
  return page;
}

}  // namespace host::web

namespace {

using host::web::ThePage;

// KeyboardEvent.code and .key as UTF-8, written here by the page.
constexpr int kKeyTextSize = 64;
char key_text[2][kKeyTextSize];

enum KeyResult { kLeftToBrowser = 0, kTaken = 1, kFullscreen = 2 };

void SendToProgram(const host::web::PageKey& key) {
  if (key.action != host::web::PageKey::Action::kKey) return;
  ThePage().input.Push(host::InputEvent::Press(key.key));
  if (key.text != 0) ThePage().input.Push(host::InputEvent::Text(key.text, true));
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* palominka_page_key_text(int which) {
  return key_text[which == 0 ? 0 : 1];
}

// A key went down (or repeats) with `modifiers` (host.hpp's bits) held.
EMSCRIPTEN_KEEPALIVE int palominka_page_key(int modifiers, int repeat) {
  key_text[0][kKeyTextSize - 1] = key_text[1][kKeyTextSize - 1] = '\0';
  const host::web::PageKey key = host::web::MapPageKey(
      key_text[0], key_text[1], static_cast<std::uint8_t>(modifiers), repeat != 0);
  using Action = host::web::PageKey::Action;
  if (key.action == Action::kToggleFullscreen) return kFullscreen;
  SendToProgram(key);
  return key.browser_keeps || key.action == Action::kNone ? kLeftToBrowser : kTaken;
}

// A pad's button (the browser's standard layout) went down; 1 when it is one
// of the game's keys.
EMSCRIPTEN_KEEPALIVE int palominka_page_pad_button(int standard_index) {
  const host::web::PageKey key = host::web::MapPadButton(standard_index);
  SendToProgram(key);
  return key.action == host::web::PageKey::Action::kKey ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void palominka_page_buttons(int buttons) {
  ThePage().input.Push(host::InputEvent::Buttons(static_cast<std::uint8_t>(buttons & 7)));
}

// Draws the picture if it changed; its height (width 640), or 0 for no new frame.
EMSCRIPTEN_KEEPALIVE int palominka_page_draw(double now_ms) {
  const auto now = static_cast<std::int64_t>(now_ms);
  if (!ThePage().screen.NeedsDrawing(now)) return 0;
  return ThePage().screen.Draw(now);
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* palominka_page_pixels() {
  return ThePage().screen.rgba();
}

// The part of the picture the last draw changed: x, y, width, height.
EMSCRIPTEN_KEEPALIVE const int* palominka_page_changed() {
  static int region[4];
  const host::common::Region r = ThePage().screen.changed();
  region[0] = r.x;
  region[1] = r.y;
  region[2] = r.w;
  region[3] = r.h;
  return region;
}

EMSCRIPTEN_KEEPALIVE double palominka_page_next_redraw(double now_ms) {
  return static_cast<double>(ThePage().screen.NextRedrawMs(static_cast<std::int64_t>(now_ms)));
}

EMSCRIPTEN_KEEPALIVE void palominka_page_audio_start() {
  ThePage().speaker.Start();
}

EMSCRIPTEN_KEEPALIVE const float* palominka_page_audio(int frames, double now_ms) {
  return ThePage().speaker.Render(frames, static_cast<std::int64_t>(now_ms * 1000));
}

// The speaker's volume, 0..100 (held to it), and its default.
EMSCRIPTEN_KEEPALIVE void palominka_page_set_volume(int volume) {
  ThePage().speaker.SetVolume(volume);
}

EMSCRIPTEN_KEEPALIVE int palominka_page_default_volume() {
  return host::common::kDefaultVolume;
}

EMSCRIPTEN_KEEPALIVE int palominka_page_audio_silent() {
  return ThePage().speaker.Silent() ? 1 : 0;
}

// Code page 437 both ways, for the page's editor of palom.dat.
EMSCRIPTEN_KEEPALIVE int palominka_page_cp437_glyph(int code) {
  return static_cast<int>(base::Cp437ToUnicode(static_cast<std::uint8_t>(code)));
}

EMSCRIPTEN_KEEPALIVE int palominka_page_cp437_code(int code_point) {
  return base::UnicodeToCp437(static_cast<char32_t>(code_point));
}

}  // extern "C"
