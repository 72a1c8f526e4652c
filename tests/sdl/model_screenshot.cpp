// Tells whether a screenshot the window saved shows exactly what the machine
// model draws, pixel for pixel, by running the program on the simulated host:
//
//   model_screenshot PROGRAM_FILE first-wait SHOT.png ARGS...
//       the game screen at the first wait of a game started with ARGS
//   model_screenshot PROGRAM_FILE title-screen SHOT.png ARGS...
//       one of the title screens of its first eight seconds (its bands move
//       on every 20 ms, so any of them may be the one the window showed; the
//       window of a program started without a terminal opens at the notice,
//       and a loaded machine may take seconds between two screenshots)
//
// Both pictures are drawn as the window draws them. Exit code 0 when SHOT.png
// matches, 1 when it does not.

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
  host::common::RenderText(view, host::common::BlinkPhase{}, argb.data(),
                           host::common::kTextModeWidth);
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

// The distinct title screens shown in the first 8 s, in order. Every screen
// the window can show stands for a pause of 20 or 30 ms at least: a look every
// 5 ms sees them all.
std::vector<Image> TitleScreens(sim::SimOptions options) {
  std::vector<TextScreen> screens;
  for (std::int64_t at = 1; at <= 8000; at += 5)
    options.script.At(at, [&screens] {
      const host::ScreenView view = pc::CurrentMachine().TextView();
      TextScreen screen{{view.cells, view.cells + host::kTextColumns * host::kTextRows},
                        view.cursor_column,
                        view.cursor_row,
                        view.cursor_visible};
      if (screens.empty() || !(screens.back() == screen)) screens.push_back(std::move(screen));
    });
  options.script.Key(8100, 27);
  testing_support::RunGame(std::move(options));
  std::vector<Image> images;
  for (const TextScreen& screen : screens) images.push_back(Drawn(screen));
  return images;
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
  const std::vector<Image> candidates =
      title ? TitleScreens(std::move(options)) : FirstWaitScreen(std::move(options));
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i] == *shot) {
      std::printf("%s shows %s %zu of %zu\n", argv[3], argv[2], i + 1, candidates.size());
      return 0;
    }
  }
  std::fprintf(stderr, "%s: %s (%d x %d) is none of the %zu %s pictures of the machine model\n",
               argv[0], argv[3], shot->width, shot->height, candidates.size(), argv[2]);
  return 1;
}
