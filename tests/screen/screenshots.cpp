// Writes PNG pictures of the simulated game screen at moments worth looking at:
// the opening screen, spinning reels, the prize fanfare and the play-again
// prompt. Usage: palominka_screenshots <folder>

#include <cstdio>
#include <string>

#include "game/whole_game.hpp"
#include "screen/picture.hpp"
#include "screen/png_writer.hpp"

namespace {

std::array<host::Rgb, 16> CurrentPalette() {
  return pc::CurrentMachine().graphics.Palette();
}

struct Shot {
  picture::Frame frame;
  std::array<host::Rgb, 16> palette{};
};

// Keeps the screen as it is when the program's time reaches `at_ms`.
void TakeAt(sim::SimOptions& options, std::int64_t at_ms, Shot& shot) {
  options.script.At(at_ms, [&shot] {
    shot.frame = picture::CurrentFrame();
    shot.palette = CurrentPalette();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: palominka_screenshots <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];

  const host::TimeOfDay start = whole_game::StartWithTripleAtFirstStop();
  if (start.hour < 0) {
    std::fprintf(stderr, "no start time gives a triple at the first stop\n");
    return 1;
  }
  // A first run tells when the fanfare plays; the game is the same every run.
  const sim::SimResult first = testing_support::RunGame(whole_game::Script(start));
  const std::int64_t tune = testing_support::ToneStarts(first.tones, whole_game::kFanfareOnlyHz)[0];
  // The tune's first 250 Hz note comes 500 ms into the fanfare; the word shows
  // white during its first 100 ms.
  const std::int64_t fanfare_start = tune - 500;

  Shot opening, spinning, fanfare;
  sim::SimOptions options = whole_game::Script(start);
  TakeAt(options, 900, opening);
  TakeAt(options, 1750, spinning);
  TakeAt(options, fanfare_start + 50, fanfare);
  const sim::SimResult game = testing_support::RunGame(std::move(options));

  const Shot prompt{game.frame, game.palette};
  const std::pair<const char*, const Shot*> shots[] = {{"opening.png", &opening},
                                                       {"spinning.png", &spinning},
                                                       {"fanfare.png", &fanfare},
                                                       {"prompt.png", &prompt}};
  for (const auto& [name, shot] : shots) {
    const std::string path = folder + "/" + name;
    if (shot->frame.empty() || !picture::WritePng(path, shot->frame, shot->palette)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
