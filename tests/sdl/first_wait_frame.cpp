// Writes the screen that the machine model draws at the first wait of a game
// started with ARGS, as a 640 x 480 PPM picture, by running the program on the
// simulated host. The real-window tests compare the window with it pixel for
// pixel: the first game's screen does not depend on the time of day.
//
//   first_wait_frame PROGRAM_FILE OUT.ppm ARGS...

#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine.hpp"
#include "support/run_game.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM_FILE OUT.ppm ARGS...\n", argv[0]);
    return 2;
  }
  sim::SimOptions options;
  options.program_path = argv[1];
  options.arguments.assign(argv + 3, argv + argc);
  std::vector<std::uint8_t> frame;
  std::array<host::Rgb, 16> palette{};
  // Well into the wait for a key; ESC then ends the program.
  options.script.At(3000, [&] {
    const pc::Machine& m = pc::CurrentMachine();
    frame.assign(m.graphics.pixels(), m.graphics.pixels() + host::kFrameWidth * host::kFrameHeight);
    palette = m.graphics.Palette();
  });
  options.script.Key(3500, 27);
  const sim::SimResult result = testing_support::RunGame(std::move(options));
  if (frame.empty() || result.exit_code != 0) {
    std::fprintf(stderr, "%s: the program did not reach its first wait\n", argv[0]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", host::kFrameWidth, host::kFrameHeight);
  for (const std::uint8_t index : frame) {
    const host::Rgb c = palette[index & 15];
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    std::fwrite(rgb, 1, 3, out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
