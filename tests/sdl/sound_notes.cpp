// Reads a recording of the speaker (raw 16-bit mono samples at 48 kHz, as
// SDL's disk audio driver writes them) and lists what was played in it:
//
//   tone START END          a stretch of sound between two silences
//   note START END PITCH    a stretch of one pitch inside it
//
// START and END are sample positions (fractions where a pitch changes inside a
// half-period), PITCH is in Hz.

#include <cstdio>

#include "recording.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RECORDING.raw\n", argv[0]);
    return 2;
  }
  if (!std::ifstream(argv[1])) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 2;
  }
  for (const recording::Sound& sound : recording::Sounds(recording::Read(argv[1]))) {
    std::printf("tone %zu %zu\n", sound.first, sound.last);
    for (const recording::Note& n : sound.notes)
      std::printf("note %.2f %.2f %.2f\n", n.start, n.end, n.pitch_hz);
  }
  return 0;
}
