// A window for the real-window tests: shows a known text screen (or, with
// "graphics", a known graphics frame) through SdlDisplay and prints every input
// event the window delivers, keys as the program gets them, one a line:
//
//   key CHARACTER SCAN     buttons BITS     quit
//
// It ends on a quit request or after 60 s; "ready" is printed once the picture
// was handed over. Exit code 77 when there is no display. With "locale" it
// takes its character type from the environment, as the program does when it
// runs in a terminal.

#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/posix/posix_clock.hpp"
#include "host/sdl/sdl_display.hpp"
#include "platform/graphics_adapter.hpp"
#include "platform/keyboard_map.hpp"

namespace {

using host::ScreenView;
using host::TextCell;

void Put(std::vector<TextCell>& cells, int column, int row, const char* text, std::uint8_t attr) {
  for (int i = 0; text[i] != '\0'; ++i)
    cells[static_cast<std::size_t>(row * 80 + column + i)] = {static_cast<std::uint8_t>(text[i]),
                                                              attr};
}

}  // namespace

int main(int argc, char** argv) {
  bool graphics = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "graphics") == 0) graphics = true;
    if (std::strcmp(argv[i], "locale") == 0) std::setlocale(LC_CTYPE, "");
  }
  host::SdlDisplay display;
  if (!display.Available()) {
    std::puts("no display");
    return 77;
  }

  // Text: black screen; full blocks in four corners (white, yellow, light red,
  // light green); row 12 a blue band with "PALOMINKA" in yellow; no cursor.
  std::vector<TextCell> cells(80 * 25, TextCell{' ', 0x07});
  Put(cells, 0, 0, "\xDB", 0x0F);
  Put(cells, 79, 0, "\xDB", 0x0E);
  Put(cells, 0, 24, "\xDB", 0x0C);
  Put(cells, 79, 24, "\xDB", 0x0A);
  for (int column = 0; column < 80; ++column) Put(cells, column, 12, " ", 0x1E);
  Put(cells, 35, 12, "PALOMINKA", 0x1E);

  // Graphics: index 0 shows cyan; the top-left 64 x 48 block is index 14
  // (yellow); the bottom-right pixel is index 15.
  std::vector<std::uint8_t> pixels(640 * 480, 0);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) pixels[static_cast<std::size_t>(y * 640 + x)] = 14;
  pixels[640 * 480 - 1] = 15;

  ScreenView view;
  if (graphics) {
    view.mode = ScreenView::Mode::kGraphics;
    view.pixels = pixels.data();
    // The PC colours, with index 0 showing cyan as SetBkColor (3) would make it.
    std::array<host::Rgb, 16> palette = pc::StandardPalette();
    palette[0] = pc::StandardPalette()[3];
    view.palette = palette;
  } else {
    view.mode = ScreenView::Mode::kText;
    view.cells = cells.data();
    view.cursor_visible = false;
  }
  if (!display.Show(view)) {
    std::puts("could not open the window");
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);

  const std::int64_t give_up = host::MonotonicNowMs() + 60000;
  std::vector<host::InputEvent> events;
  pc::KeyTranslator keys;
  while (host::MonotonicNowMs() < give_up) {
    pollfd input{display.InputFd(), POLLIN, 0};
    const int due_ms = display.MsUntilInput();
    ::poll(&input, 1, due_ms < 0 ? 100 : std::min(due_ms, 100));
    events.clear();
    display.Pump(events);
    for (const host::InputEvent& e : events) {
      switch (e.kind) {
        case host::InputEvent::Kind::kKey:
        case host::InputEvent::Kind::kText: {
          const pc::KeyMeaning meaning = keys.Translate(e);
          if (meaning.kind == pc::KeyMeaning::Kind::kKeystroke)
            std::printf("key %d %d\n", meaning.stroke.character, meaning.stroke.scan_code);
          if (meaning.kind != pc::KeyMeaning::Kind::kQuit) break;
          std::puts("quit");
          display.Close();
          return 0;
        }
        case host::InputEvent::Kind::kMouseButtons:
          std::printf("buttons %d\n", e.buttons);
          break;
        case host::InputEvent::Kind::kQuit:
          std::puts("quit");
          display.Close();
          return 0;
      }
      std::fflush(stdout);
    }
  }
  return 1;
}
