// Writes the text screen that the machine model shows during the start-up
// notice of a program started where no one reads the terminal (its window is
// its screen from the start), as a PPM picture of a WIDTH x HEIGHT window
// drawn the way the window draws text mode (the same scaling, the same bars).
// The real-window test compares the window with it.
//
//   notice_frame PROGRAM_FILE OUT.ppm WIDTH HEIGHT

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/common/letterbox.hpp"
#include "host/common/screen_render.hpp"
#include "host/common/sharp_scale.hpp"
#include "platform/machine.hpp"
#include "support/run_game.hpp"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s PROGRAM_FILE OUT.ppm WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  namespace common = host::common;
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  if (width < 1 || height < 1) return 2;
  sim::SimOptions options;
  options.program_path = argv[1];
  options.line_output_seen = false;
  std::vector<std::uint32_t> picture;
  options.script.At(250, [&] {
    picture.resize(common::kTextModeWidth * common::kTextModeHeight);
    common::RenderText(pc::CurrentMachine().TextView(), {}, picture.data(), common::kTextModeWidth);
  });
  options.script.Key(600, 27);
  const sim::SimResult result = testing_support::RunGame(std::move(options));
  if (picture.empty() || result.exit_code != 0) {
    std::fprintf(stderr, "%s: the program did not show its notice\n", argv[0]);
    return 1;
  }
  std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height, 0xFF000000u);
  const common::Rect box = common::PictureBox(width, height, common::kDefaultScaleMode);
  common::ScaleInMode(common::kDefaultScaleMode, picture.data(), common::kTextModeWidth,
                      common::kTextModeHeight,
                      {0, 0, common::kTextModeWidth, common::kTextModeHeight}, window.data(), width,
                      {box.x, box.y, box.w, box.h});
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", width, height);
  for (const std::uint32_t argb : window) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(argb >> 16),
                                  static_cast<unsigned char>(argb >> 8),
                                  static_cast<unsigned char>(argb)};
    std::fwrite(rgb, 1, 3, out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
