// Tells whether a screenshot the window saved shows exactly what the machine
// model draws, pixel for pixel, by running the program on the simulated host:
//
//   model_screenshot PROGRAM_FILE first-wait SHOT.png ARGS...
//       the game screen at the first wait of a game started with ARGS
//   model_screenshot PROGRAM_FILE title-screen SHOT.png ARGS...
//       one of the title screens (its bands move on every 20 ms and come back
//       to the same picture only after a whole cycle of some seconds, so any
//       picture of its first 10 s may be the one the window showed)
//
// Both pictures are drawn as the window draws them. Exit code 0 when SHOT.png
// matches, 1 when it does not.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/common/screen_render.hpp"
#include "platform/machine.hpp"
#include "support/png_reader.hpp"
#include "support/run_game.hpp"

namespace {

using testing_support::Image;

struct TextScreen {
  std::vector<host::TextCell> cells;
  int cursor_column = 0, cursor_row = 0;
  bool cursor_visible = false;
  bool operator==(const TextScreen&) const = default;
};

Image Drawn(const TextScreen& screen) {
  host::ScreenView view;
  view.cells = screen.cells.data();
  view.cursor_column = screen.cursor_column;
  view.cursor_row = screen.cursor_row;
  view.cursor_visible = screen.cursor_visible;
  std::vector<std::uint32_t> argb(host::common::kTextModeWidth * host::common::kTextModeHeight);
  host::common::RenderText(view, base::BlinkPhase{}, argb.data(), host::common::kTextModeWidth);
  Image image{host::common::kTextModeWidth, host::common::kTextModeHeight, {}};
  for (const std::uint32_t pixel : argb) image.rgb.push_back(pixel & 0xFFFFFF);
  return image;
}

Image Drawn(const std::vector<std::uint8_t>& frame, const std::array<host::Rgb, 16>& palette) {
  Image image{host::kFrameWidth, host::kFrameHeight, {}};
  for (const std::uint8_t index : frame) {
    const host::Rgb c = palette[index & 15];
    image.rgb.push_back(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
  }
  return image;
}

// The distinct title screens shown in the first 10 s, in the order they first
// appear. The bands' ring of 13 characters moves on by one at each of the 14
// steps of a pass, so their picture comes back only after 13 x 14 steps: the
// last new picture is shown after about 5.4 s. The window may be shot at any
// moment of the title screen, on a slow machine long after its first seconds:
// 10 s hold every picture.
std::vector<TextScreen> TitleScreens(sim::SimOptions options) {
  std::vector<TextScreen> screens;
  TextScreen last;
  for (std::int64_t at = 1; at <= 10000; ++at)
    options.script.At(at, [&screens, &last] {
      const host::ScreenView view = pc::CurrentMachine().TextView();
      TextScreen screen{{view.cells, view.cells + host::kTextColumns * host::kTextRows},
                        view.cursor_column,
                        view.cursor_row,
                        view.cursor_visible};
      if (screen == last) return;
      last = screen;
      if (std::find(screens.begin(), screens.end(), screen) == screens.end())
        screens.push_back(std::move(screen));
    });
  options.script.Key(10100, 27);
  testing_support::RunGame(std::move(options));
  return screens;
}

std::vector<Image> FirstWaitScreen(sim::SimOptions options) {
  std::vector<Image> images;
  // Well into the wait for a key; ESC then ends the program.
  options.script.At(3000, [&images] {
    const pc::Machine& m = pc::CurrentMachine();
    images.push_back(
        Drawn({m.graphics.pixels(), m.graphics.pixels() + 640 * 480}, m.graphics.Palette()));
  });
  options.script.Key(3500, 27);
  testing_support::RunGame(std::move(options));
  return images;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 ||
      (std::strcmp(argv[2], "first-wait") != 0 && std::strcmp(argv[2], "title-screen") != 0)) {
    std::fprintf(stderr, "usage: %s PROGRAM_FILE first-wait|title-screen SHOT.png ARGS...\n",
                 argv[0]);
    return 2;
  }
  const std::optional<Image> shot = testing_support::ReadPng(argv[3]);
  if (!shot) {
    std::fprintf(stderr, "%s: %s is not a PNG the program writes\n", argv[0], argv[3]);
    return 1;
  }
  sim::SimOptions options;
  options.program_path = argv[1];
  options.arguments.assign(argv + 4, argv + argc);
  const bool title = std::strcmp(argv[2], "title-screen") == 0;
  // The title screens are drawn one by one until one matches: drawing all of
  // them takes seconds in a sanitizer build.
  std::vector<TextScreen> screens;
  std::vector<Image> images;
  if (title)
    screens = TitleScreens(std::move(options));
  else
    images = FirstWaitScreen(std::move(options));
  const std::size_t count = title ? screens.size() : images.size();
  for (std::size_t i = 0; i < count; ++i) {
    if ((title ? Drawn(screens[i]) : images[i]) == *shot) {
      std::printf("%s shows %s %zu of %zu\n", argv[3], argv[2], i + 1, count);
      return 0;
    }
  }
  std::fprintf(stderr, "%s: %s (%d x %d) is none of the %zu %s pictures of the machine model\n",
               argv[0], argv[3], shot->width, shot->height, count, argv[2]);
  return 1;
}
